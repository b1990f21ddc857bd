#include "keyed_list_model.h"
#include "title_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

namespace {

QVector<KeyedListModel::Row> rowsOf(const QString &keys)
{
    QVector<KeyedListModel::Row> rows;
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append({key, {key.toUpper()}});
    return rows;
}

QString keysOf(const KeyedListModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.data(model.index(row), Qt::UserRole).toString().toLower();
    return keys.join(QLatin1Char(' '));
}

} // namespace

// Views keep a delegate for as long as its row lives: a row that survives an
// update must keep its persistent index (moved, never removed and re-added),
// and no update may reset the model.
class TestKeyedListModel : public QObject
{
    Q_OBJECT

private slots:
    void updatesKeepSurvivingRows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("removes");

        QTest::newRow("same list") << "a b c" << "a b c" << 0;
        QTest::newRow("watched again: moved to the front") << "a b c d" << "c a b d" << 0;
        QTest::newRow("new title at the front") << "a b c" << "x a b c" << 0;
        QTest::newRow("one removed in the middle") << "a b c d" << "a c d" << 1;
        QTest::newRow("a new page: rows reused in place") << "a b c" << "x y z" << 0;
        QTest::newRow("shorter new page") << "a b c d" << "x y" << 1;
        QTest::newRow("reversed") << "a b c d" << "d c b a" << 0;
        QTest::newRow("emptied") << "a b" << "" << 1;
        QTest::newRow("filled") << "" << "a b" << 0;
        QTest::newRow("duplicate keys") << "a a b" << "b a a" << 0;
    }

    void updatesKeepSurvivingRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, removes);

        KeyedListModel model({"value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));

        QHash<QString, QPersistentModelIndex> kept;
        for (int row = 0; row < model.count(); ++row) {
            const QString key = model.rows().at(row).key;
            if (!kept.contains(key))
                kept.insert(key, QPersistentModelIndex(model.index(row)));
        }
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        model.setRows(rowsOf(after));

        QCOMPARE(keysOf(model), after);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(removed.size(), removes);
        const QStringList afterKeys = after.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (!afterKeys.contains(it.key()))
                continue;
            QVERIFY2(it.value().isValid(), qPrintable(it.key()));
            QCOMPARE(model.rows().at(it.value().row()).key, it.key());
        }
    }

    void changedValuesAreSignalled()
    {
        KeyedListModel model({"name", "progress"});
        model.setRows({{"a", {"片1", 0.1}}, {"b", {"片2", 0.5}}});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.setRows({{"a", {"片1", 0.1}}, {"b", {"片2", 0.9}}});

        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Qt::UserRole + 1});
        QCOMPARE(model.value(1, "progress").toDouble(), 0.9);
    }

    void childListsLiveAsLongAsTheirRow()
    {
        KeyedListModel rows({"title", "titles"});
        QObject *hot = rows.childFor("正在热播", [] { return new TitleListModel; });
        QCOMPARE(rows.childFor("正在热播", [] { return new TitleListModel; }), hot);
        QObject *movies = rows.childFor("最新电影", [] { return new TitleListModel; });
        rows.setRows({{"正在热播", {"正在热播", QVariant::fromValue(hot)}},
                      {"最新电影", {"最新电影", QVariant::fromValue(movies)}}});
        QPointer<QObject> gone(movies);

        rows.setRows({{"正在热播", {"正在热播", QVariant::fromValue(hot)}}});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(gone.isNull());
        QCOMPARE(rows.childFor("正在热播", [] { return new TitleListModel; }), hot);
    }

    // Titles without an id (broken records) still each get a row of their own,
    // and a page holds at most the limit asked for.
    void titlesFromRecords()
    {
        QJsonArray records;
        records.append(QJsonObject{{"vod_id", 1}, {"vod_name", "甲"}});
        records.append(QJsonObject{{"vod_name", "无编号"}});
        records.append(QJsonObject{{"vod_name", "无编号"}});
        records.append(QJsonValue("not a record"));
        records.append(QJsonObject{{"vod_id", "4"}, {"vod_name", "丁"}});

        TitleListModel model;
        model.setTitles(TitleListModel::fromRecords(records, 100));
        QCOMPARE(model.count(), 4);
        QCOMPARE(model.value(0, "titleId").toString(), QString("1"));
        QCOMPARE(model.value(2, "name").toString(), QString("无编号"));

        model.setTitles(TitleListModel::fromRecords(records, 2));
        QCOMPARE(model.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
