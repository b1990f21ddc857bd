// The favourites store: adding, removing, the order, the bounds, an unreadable
// stored value, and two app processes changing it at once.
#include "common/favourites.h"
#include "log_capture.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject record(const QString &id)
{
    return {{"vod_id", id},
            {"vod_name", "名" + id},
            {"vod_pic", "http://p/" + id + ".png"},
            {"vod_remarks", "HD"},
            {"vod_content", "not kept"}};
}

QStringList storedIds()
{
    QStringList ids;
    for (const QJsonValue &entry : Favourites::read())
        ids.append(StoredTitleList::entryId(entry.toObject()));
    return ids;
}

QStringList numbered(const QString &prefix, int from, int to, int step = 1)
{
    QStringList ids;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step)
        ids.append(prefix + QString::number(i));
    return ids;
}

// A stored list of `count` entries (ids old0, old1, ...), each of exactly
// `bytes` bytes when given.
QVariant storedEntries(int count, int bytes = 0)
{
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        const QString head = QString(R"({"vod_id":"old%1","vod_name":")").arg(i);
        entries.append(head + QString(qMax(0, bytes - head.size() - 2), u'n') + R"("})");
    }
    return "[" + entries.join(',') + "]";
}

} // namespace

class TestFavourites : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        Preferences::instance().setFilePath(
            m_dir.filePath(QString("prefs-%1-%2.ini").arg(QTest::currentTestFunction(), QTest::currentDataTag())));
    }

    // What a favourite keeps, in a fixed order: never the rest of the record.
    void entryMembers()
    {
        QVERIFY(Favourites::add(record("42"), "42", 1700000000000));
        QCOMPARE(Preferences::instance().text(Favourites::storageKey()).value_or("<absent>"),
                 QString(R"([{"vod_id":"42","vod_name":"名42","vod_pic":"http://p/42.png","vod_remarks":"HD",)"
                         R"("time":1700000000000}])"));
        QVERIFY(!Favourites::add({}, "43", 1700000000000));
    }

    void changes_data()
    {
        // The value stored before (invalid: absent); the changes made here, in order
        // ("+id" adds, "-id" removes, "+p*N" adds p0 … p<N-1>); app processes run at
        // the same time (each adds <prefix>0 … <prefix>19 and removes the even ones
        // again); the ids stored after, newest first (sorted when processes ran);
        // the unreadable value set aside (invalid: none).
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("processes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QVariant>("aside");
        const QVariant none;
        // clang-format off
        QTest::newRow("added, newest first") << none << QStringList{"+a*3"} << QStringList{}
                                             << QStringList{"a2", "a1", "a0"} << none;
        QTest::newRow("added again moves to the head") << none << QStringList{"+1", "+2", "+1"} << QStringList{}
                                                       << QStringList{"1", "2"} << none;
        QTest::newRow("removed") << none << QStringList{"+1", "+2", "+3", "-2"} << QStringList{}
                                 << QStringList{"3", "1"} << none;
        QTest::newRow("removing what is not there") << none << QStringList{"+1", "-9", "-1", "-1"} << QStringList{}
                                                    << QStringList{} << none;
        QTest::newRow("stored number ids match their text")
            << QVariant(R"([{"vod_id":5,"x":[1]},{"vod_id":6}])") << QStringList{"-6", "+5"} << QStringList{}
            << QStringList{"5"} << none;
        QTest::newRow("at most 500") << storedEntries(499) << QStringList{"+x", "+y"} << QStringList{}
                                     << QStringList{"y", "x"} + numbered("old", 0, 497) << none;
        // 65 entries of 4 000 bytes fit in 256 KiB beside the new one.
        QTest::newRow("at most 256 KiB") << storedEntries(100, 4000) << QStringList{"+new"}
                                         << QStringList{} << QStringList{"new"} + numbered("old", 0, 64) << none;
        QTest::newRow("unreadable: not JSON") << QVariant("[{") << QStringList{"+1", "+2"} << QStringList{}
                                              << QStringList{"2", "1"} << QVariant("[{");
        QTest::newRow("unreadable: an element not an object") << QVariant(R"([{"vod_id":1},7])")
                                                              << QStringList{"-1", "+2"} << QStringList{}
                                                              << QStringList{"2"} << QVariant(R"([{"vod_id":1},7])");
        QTest::newRow("unreadable: a list of texts") << QVariant(QStringList{"[", "]"}) << QStringList{"+1"}
                                                     << QStringList{} << QStringList{"1"}
                                                     << QVariant(QStringList{"[", "]"});
        QTest::newRow("two processes at once") << none << QStringList{} << QStringList{"a", "b"}
                                               << (numbered("a", 1, 19, 2) + numbered("b", 1, 19, 2)) << none;
        // clang-format on
    }

    // Each change is read back, from this process and from the file as the next
    // run of the app reads it; contains() agrees with the list.
    void changes()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, processes);
        QFETCH(QStringList, expected);
        QFETCH(QVariant, aside);
        Preferences &store = Preferences::instance();
        if (stored.isValid())
            QVERIFY(store.setValue(Favourites::storageKey(), stored));

        LogCapture log;
        qint64 time = 1700000000000;
        QStringList mentioned;
        for (const QString &change : changes) {
            const QString id = change.mid(1);
            if (change.startsWith('-')) {
                QVERIFY(Favourites::remove(id));
                mentioned.append(id);
                continue;
            }
            const QStringList ids = id.contains('*')
                                        ? numbered(id.section('*', 0, 0), 0, id.section('*', 1).toInt() - 1)
                                        : QStringList{id};
            for (const QString &added : ids)
                QVERIFY(Favourites::add(record(added), added, ++time));
            mentioned += ids;
        }

        if (!processes.isEmpty()) {
            const QString path = store.filePath();
            store.setFilePath(path + ".unused"); // this process stays out of it
            const QString writer = QCoreApplication::applicationDirPath() + "/history_writer";
            QVERIFY2(QFile::exists(writer), qPrintable(writer));
            std::vector<std::unique_ptr<QProcess>> running;
            for (const QString &prefix : processes) {
                running.push_back(std::make_unique<QProcess>());
                running.back()->start(writer, {path, prefix, "20", "favourites"});
            }
            for (auto &process : running) {
                QVERIFY(process->waitForFinished(60000));
                QCOMPARE(process->exitCode(), 0);
                mentioned += numbered(process->arguments().at(1), 0, 19);
            }
            store.setFilePath(path);
        }

        if (!processes.isEmpty()) // their order depends on who came first
            expected.sort();
        const auto check = [&] {
            QStringList ids = storedIds();
            if (!processes.isEmpty())
                ids.sort();
            QCOMPARE(ids, expected);
            for (const QString &id : std::as_const(mentioned))
                QVERIFY2(Favourites::contains(id) == expected.contains(id), qPrintable(id));
            QCOMPARE(store.value(Favourites::unreadableKey()), aside);
            QVERIFY(store.text(Favourites::storageKey()).value_or("").toUtf8().size() <= Favourites::kMaxTextBytes);
        };
        check();
        if (QTest::currentTestFailed())
            return;
        // The unreadable value is set aside once, and said once.
        QCOMPARE(log.count("Save Favourites Error: "), aside.isValid() ? 1 : 0);
        QCOMPARE(log.lines().size(), aside.isValid() ? 1 : 0);
        store.sync();
        store.setFilePath(store.filePath()); // read from the disk anew
        check();
    }
};

QTEST_GUILESS_MAIN(TestFavourites)
#include "tst_favourites.moc"
