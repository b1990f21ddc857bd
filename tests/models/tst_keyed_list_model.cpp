/*
 * Feeds whole lists to row models one after another and checks what a view would see of the
 * change: the values read back through data(), the signals sent, and where persistent indexes end
 * up. Small row structs with role tables give the models their columns, and two helpers turn
 * space-separated keys into rows and back. The update tests attach their spies after the first
 * fill, so what they count comes from the second setRows alone. Further tests cover child models
 * tied to a row's life and titles built from JSON records.
 */
#include "keyed_list_model.h"
#include "list_rows.h"
#include "title_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A row whose one role is its key in capitals.
struct Letter {
    enum Role { Value = Qt::UserRole };
    QString key;
    QString value;
    static constexpr auto roles() { return std::array{rowRole<&Letter::value>(Value, "value")}; }
};

// Role numbers need not follow the order of the table.
struct Watched {
    enum Role { Progress = Qt::UserRole + 7, Name = Qt::UserRole + 3 };
    QString key;
    QString name;
    double progress = 0;
    static constexpr auto roles()
    {
        return std::array{rowRole<&Watched::name>(Name, "name"), rowRole<&Watched::progress>(Progress, "progress")};
    }
};

// Skipping empty parts makes "" an empty list; without it, "" would give one row with an empty
// key.
QVector<Letter> rowsOf(const QString &keys)
{
    QVector<Letter> rows;
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append({key, key.toUpper()});
    return rows;
}

// Reads the Value role instead of the stored key and lowers it again, so a row reused for a new
// key but left with its old value shows up as a mismatch. This needs keys in lower case.
QString keysOf(const KeyedListModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.data(model.index(row), Letter::Value).toString().toLower();
    return keys.join(QLatin1Char(' '));
}

} // namespace

// Views keep a delegate for as long as its row lives: a row that survives an
// update must keep its persistent index (moved, never removed and re-added),
// and no update may reset the model.
class TestKeyedListModel : public QObject {
    Q_OBJECT

private slots:
    void updatesKeepSurvivingRows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Counts rowsRemoved signals, not rows: "a b c d" to "x y" ends two rows shorter but
        // expects one signal, which can cover a range of neighbouring rows.
        QTest::addColumn<int>("removes");

        // clang-format off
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
        // clang-format on
    }

    void updatesKeepSurvivingRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, removes);

        RowListModel<Letter> model;
        // Attached while the model is still empty, so the first fill is checked as well as the
        // update.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));

        QHash<QString, QPersistentModelIndex> kept;
        for (int row = 0; row < model.count(); ++row) {
            const QString key = model.rows().at(row).key;
            // With duplicate keys the first row is the one tracked: "a a b" keeps indexes for rows
            // 0 and 2.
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
            // The row of a dropped key may be gone or hold another key by now, as when "a b c"
            // becomes "x y z" in place.
            if (!afterKeys.contains(it.key()))
                continue;
            // An invalid index has row -1, which at() below must not be given.
            QVERIFY2(it.value().isValid(), qPrintable(it.key()));
            QCOMPARE(model.rows().at(it.value().row()).key, it.key());
        }
    }

    void changedValuesAreSignalled()
    {
        RowListModel<Watched> model;
        QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{Watched::Name, "name"}, {Watched::Progress, "progress"}}));
        model.setRows({{"a", "片1", 0.1}, {"b", "片2", 0.5}});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // Only b's progress differs, 0.5 against 0.9, so the one signal expected is for row 1 and
        // its role list leaves out Name.
        model.setRows({{"a", "片1", 0.1}, {"b", "片2", 0.9}});

        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Watched::Progress});
        QCOMPARE(model.data(model.index(1), Watched::Progress).toDouble(), 0.9);
        QCOMPARE(model.data(model.index(1), Watched::Name).toString(), QString("片2"));
        // Watched uses UserRole + 3 and + 7, so plain UserRole matches no field and must not fall
        // back to the first entry.
        QVERIFY(!model.data(model.index(1), Qt::UserRole).isValid());
        QCOMPARE(model.at(1).progress, 0.9);
    }

    void childListsLiveAsLongAsTheirRow()
    {
        RowListModel<Rows::HomeRow> rows;
        QObject *hot = rows.childFor("正在热播", [] { return new TitleListModel; });
        // A second call with the same key must return the existing child, even before any row
        // carries that key.
        QCOMPARE(rows.childFor("正在热播", [] { return new TitleListModel; }), hot);
        QObject *movies = rows.childFor("最新电影", [] { return new TitleListModel; });
        const auto list = [](QObject *child) { return static_cast<KeyedListModel *>(child); };
        rows.setRows({{.key = "正在热播", .title = "正在热播", .titles = list(hot)},
                      {.key = "最新电影", .title = "最新电影", .titles = list(movies)}});
        QCOMPARE(rows.data(rows.index(1), Rows::HomeRow::Titles).value<QObject *>(), movies);
        QPointer<QObject> gone(movies);

        rows.setRows({{.key = "正在热播", .title = "正在热播", .titles = list(hot)}});
        // A deferred delete waits for its event to be delivered, and no event loop runs here, so
        // it is delivered by hand before the pointer is checked.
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
        // Five entries less the plain string leave four.
        QCOMPARE(model.count(), 4);
        QCOMPARE(model.at(0).titleId, QString("1"));
        QCOMPARE(model.data(model.index(0), Rows::TitleEntry::TitleId).toString(), QString("1"));
        QCOMPARE(model.at(2).name, QString("无编号"));
        QCOMPARE(model.data(model.index(2), Rows::TitleEntry::Name).toString(), QString("无编号"));

        model.setTitles(TitleListModel::fromRecords(records, 2));
        QCOMPARE(model.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
