#include "common/watch_history.h"
#include "log_capture.h"
#include "platform/preferences.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace WatchHistory;

namespace {

QJsonObject record(const QJsonValue &id, const QString &name = "片名")
{
    return {{"vod_id", id}, {"vod_name", name}, {"vod_pic", "http://p/1.png"}, {"vod_remarks", "HD"},
            {"vod_play_from", "A"}};
}

Snapshot snapshot(const QJsonValue &id, const QString &titleId)
{
    Snapshot s;
    s.record = record(id);
    s.titleId = titleId;
    s.sourceIndex = 1;
    s.episodeIndex = 4;
    s.episodeName = "第05集";
    s.positionSeconds = 125;
    s.durationSeconds = 2700;
    s.timeMs = 1700000000000;
    return s;
}

QString stored()
{
    return Preferences::instance().text(storageKey()).value_or("<absent>");
}

QStringList storedIds()
{
    QStringList ids;
    for (const QJsonValue &entry : QJsonDocument::fromJson(stored().toUtf8()).array())
        ids.append(idText(entry.toObject().value("vod_id")));
    return ids;
}

} // namespace

class TestWatchHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        Preferences::instance().setFilePath(m_dir.filePath(QString("prefs-%1.ini").arg(QTest::currentTestFunction())));
    }

    void firstSaveWritesOneEntryWithMembersInOrder()
    {
        QVERIFY(save(snapshot(123, "123")));
        QCOMPARE(stored(), QString(R"([{"vod_id":123,"vod_name":"片名","vod_pic":"http://p/1.png",)"
                                   R"("vod_remarks":"HD","time":1700000000000,"position":125,"duration":2700,)"
                                   R"("source_index":1,"episode_index":4,"episode_name":"第05集"}])"));
    }

    void missingRecordKeysAreNull()
    {
        Snapshot s = snapshot(1, "1");
        s.record = {{"vod_id", "x1"}};
        s.titleId = "x1";
        QVERIFY(save(s));
        const QJsonObject entry = QJsonDocument::fromJson(stored().toUtf8()).array().first().toObject();
        QVERIFY(entry.value("vod_name").isNull());
        QVERIFY(entry.value("vod_pic").isNull());
        QCOMPARE(entry.value("vod_id").toString(), QString("x1"));
    }

    // Every older entry of the title goes, whether its id was a number or a text;
    // other entries are carried over byte for byte, unknown members included.
    void replayedTitleMovesToTheHead()
    {
        const QString older = R"({"vod_id":"123","vod_name":"old"})";
        const QString other = R"({"vod_id":7,"vod_name":"其他","custom":{"keep":[1,2]},"time":5})";
        const QString numeric = R"({"vod_id":123,"vod_name":"old2"})";
        Preferences::instance().setText(storageKey(), "[" + older + "," + other + ",  " + numeric + "]");
        QVERIFY(save(snapshot(123, "123")));
        QCOMPARE(storedIds(), QStringList({"123", "7"}));
        QVERIFY(stored().endsWith("," + other + "]"));
    }

    void keepsAtMostFiftyEntries()
    {
        for (int id = 1; id <= 51; ++id)
            QVERIFY(save(snapshot(id, QString::number(id))));
        const QStringList ids = storedIds();
        QCOMPARE(ids.size(), 50);
        QCOMPARE(ids.first(), QString("51"));
        QCOMPARE(ids.last(), QString("2"));
    }

    void unusableStoredHistoryIsLeftAlone_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("not JSON") << "not json";
        QTest::newRow("object") << R"({"vod_id":1})";
        QTest::newRow("element not an object") << R"([{"vod_id":1}, 5])";
        QTest::newRow("bad element beyond the cap") << "[" + QString(R"({"vod_id":1},)").repeated(55) + "3]";
    }

    void unusableStoredHistoryIsLeftAlone()
    {
        QFETCH(QString, value);
        Preferences::instance().setText(storageKey(), value);
        LogCapture log;
        QVERIFY(!save(snapshot(123, "123")));
        QCOMPARE(stored(), value);
        QCOMPARE(log.lines().size(), 1);
    }

    void nothingIsSavedWithoutARecord()
    {
        Snapshot s = snapshot(1, "1");
        s.record = {};
        QVERIFY(!save(s));
        QCOMPARE(stored(), QString("<absent>"));
    }

    void readingForDisplay()
    {
        bool ok = false;
        QVERIFY(read(&ok).isEmpty());
        QVERIFY(ok);
        Preferences::instance().setText(storageKey(), "garbage");
        QVERIFY(read(&ok).isEmpty());
        QVERIFY(!ok);
        Preferences::instance().setText(storageKey(), R"([{"vod_id":1}, 7, {"vod_id":2}])");
        QCOMPARE(read(&ok).size(), 2);
    }

    void progressKeys_data()
    {
        QTest::addColumn<QString>("titleId");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "123" << "progress_123_1_4";
        QTest::newRow("slash") << "a/b" << "progress_a/b_1_4";
        QTest::newRow("placeholder") << "%1x" << "progress_%1x_1_4";
        QTest::newRow("escaped slash") << "a%2Fb" << "progress_a%2Fb_1_4";
        QTest::newRow("backslash and dots") << "..\\..\\x" << "progress_..\\..\\x_1_4";
    }

    // A key built from any title id is one key of its own and reads back.
    void progressKeys()
    {
        QFETCH(QString, titleId);
        QFETCH(QString, key);
        QCOMPARE(progressKey(titleId, 1, 4), key);
        QVERIFY(storeProgress(key, 125));
        QCOMPARE(resumePosition(key), qint64(125));
        QCOMPARE(resumePosition(progressKey(titleId, 0, 4)), qint64(0));
        Preferences::instance().sync();
        Preferences::instance().setFilePath(Preferences::instance().filePath()); // read from disk anew
        QCOMPARE(resumePosition(key), qint64(125));
    }

    void slashAndEscapedSlashDoNotCollide()
    {
        QVERIFY(storeProgress(progressKey("a/b", 0, 0), 10));
        QVERIFY(storeProgress(progressKey("a%2Fb", 0, 0), 20));
        QCOMPARE(resumePosition(progressKey("a/b", 0, 0)), qint64(10));
        QCOMPARE(resumePosition(progressKey("a%2Fb", 0, 0)), qint64(20));
    }

    void progressIsStoredPastFiveSecondsOnly()
    {
        const QString key = progressKey("9", 0, 0);
        QVERIFY(!storeProgress(key, 5));
        QCOMPARE(resumePosition(key), qint64(0));
        QVERIFY(storeProgress(key, 6));
        QVERIFY(!storeProgress(key, 3)); // seeking back keeps the last value above 5
        QCOMPARE(resumePosition(key), qint64(6));
        Preferences::instance().setText(progressKey("9", 0, 1), "abc");
        QCOMPARE(resumePosition(progressKey("9", 0, 1)), qint64(0));
    }

    void clearingKeepsPositions()
    {
        QVERIFY(save(snapshot(123, "123")));
        QVERIFY(storeProgress(progressKey("123", 1, 0), 125));
        clear();
        QCOMPARE(stored(), QString("<absent>"));
        QCOMPARE(resumePosition(progressKey("123", 1, 0)), qint64(125));
        QVERIFY(save(snapshot(123, "123")));
        QCOMPARE(storedIds(), QStringList({"123"}));
    }
};

QTEST_GUILESS_MAIN(TestWatchHistory)
#include "tst_watch_history.moc"
