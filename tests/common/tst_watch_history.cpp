#include "common/watch_history.h"
#include "log_capture.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace WatchHistory;

namespace {

QJsonObject record(const QJsonValue &id, const QString &name = "片名")
{
    return {{"vod_id", id},
            {"vod_name", name},
            {"vod_pic", "http://p/1.png"},
            {"vod_remarks", "HD"},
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

class TestWatchHistory : public QObject {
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

    void unusableStoredHistoryIsSetAside_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("not JSON") << QVariant("not json");
        QTest::newRow("object") << QVariant(R"({"vod_id":1})");
        QTest::newRow("element not an object") << QVariant(R"([{"vod_id":1}, 5])");
        QTest::newRow("bad element beyond the cap") << QVariant("[" + QString(R"({"vod_id":1},)").repeated(55) + "3]");
        QTest::newRow("truncated") << QVariant("[{\"vod_id\":1,\"vod_name\":\"a\\");
        QTest::newRow("a list of texts") << QVariant(QStringList{"[", "]"});
    }

    // The first save keeps the unreadable value aside unchanged (one copy), starts a
    // new history and says so once; later saves simply record.
    void unusableStoredHistoryIsSetAside()
    {
        QFETCH(QVariant, value);
        Preferences::instance().setValue(storageKey(), value);
        LogCapture log;
        QVERIFY(save(snapshot(123, "123")));
        QCOMPARE(storedIds(), QStringList{"123"});
        QCOMPARE(Preferences::instance().value(unreadableKey()), value);
        QVERIFY(save(snapshot(7, "7")));
        QCOMPARE(storedIds(), QStringList({"7", "123"}));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith("Save History Error: ")
                     && log.lines().first().contains(unreadableKey()),
                 qPrintable(log.lines().first()));

        // From the file as another run of the app reads it.
        Preferences::instance().sync();
        Preferences::instance().setFilePath(Preferences::instance().filePath());
        QCOMPARE(Preferences::instance().value(unreadableKey()), value);
        QCOMPARE(storedIds(), QStringList({"7", "123"}));
    }

    // A byte-order mark in front of the stored text does not make it unreadable.
    void byteOrderMarkBeforeTheStoredHistory()
    {
        Preferences::instance().setText(storageKey(), QString(QChar(0xFEFF)) + R"([{"vod_id":5}])");
        LogCapture log;
        QVERIFY(save(snapshot(6, "6")));
        QCOMPARE(storedIds(), QStringList({"6", "5"}));
        QVERIFY(log.lines().isEmpty());
    }

    // One hostile title cannot make every save rewrite megabytes: texts are cut, and an
    // oversized entry stored by an older build is rewritten bounded.
    void storedEntriesAreBounded()
    {
        const QString huge(1000000, QChar(u'名'));
        Snapshot s = snapshot(QString(600, 'i'), QString(600, 'i'));
        s.record.insert("vod_name", huge);
        s.record.insert("vod_pic", "http://p/" + huge);
        s.record.insert("vod_remarks", huge);
        s.episodeName = huge;
        QVERIFY(save(s));
        const QByteArray text = stored().toUtf8();
        QVERIFY2(text.size() < WatchHistory::kMaxEntryBytes, qPrintable(QString::number(text.size())));
        const QJsonObject entry = QJsonDocument::fromJson(text).array().first().toObject();
        QCOMPARE(entry.value("vod_name").toString().size(), 200);
        QCOMPARE(entry.value("vod_pic").toString().size(), 4096);
        QCOMPARE(entry.value("vod_remarks").toString().size(), 500);
        QCOMPARE(entry.value("episode_name").toString().size(), 500);
        // Saving the same title again replaces its entry (ids compared as stored).
        QVERIFY(save(s));
        QCOMPARE(storedIds().size(), 1);

        // An entry of an older build, larger than kMaxEntryBytes.
        const QString large(40000, QChar(u'名'));
        QJsonObject old{{"vod_id", 1}, {"vod_name", large}, {"position", 3}};
        Preferences::instance().setText(storageKey(), QJsonDocument(QJsonArray{old}).toJson(QJsonDocument::Compact));
        QVERIFY(save(snapshot(2, "2")));
        QVERIFY(stored().toUtf8().size() < 2 * 1024);
        const QJsonObject kept = QJsonDocument::fromJson(stored().toUtf8()).array().last().toObject();
        QCOMPARE(kept.value("vod_name").toString(), large.left(200));
        QCOMPARE(kept.value("position").toInt(), 3);
    }

    // Two app processes saving at the same time keep every entry of both.
    void twoProcessesOneStore()
    {
        const QString path = Preferences::instance().filePath();
        Preferences::instance().setFilePath(path + ".unused"); // this process stays out of it
        const QString writer = QCoreApplication::applicationDirPath() + "/history_writer";
        QVERIFY2(QFile::exists(writer), qPrintable(writer));
        QProcess first, second;
        first.start(writer, {path, "a", "25"});
        second.start(writer, {path, "b", "25"});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        Preferences::instance().setFilePath(path);
        QStringList ids = storedIds();
        QCOMPARE(ids.size(), 50);
        ids.sort();
        QStringList expected;
        for (int i = 0; i < 25; ++i)
            expected << QString("a%1").arg(i) << QString("b%1").arg(i);
        expected.sort();
        QCOMPARE(ids, expected);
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
        // clang-format off
        QTest::newRow("plain") << "123" << "progress_123_1_4";
        QTest::newRow("slash") << "a/b" << "progress_a/b_1_4";
        QTest::newRow("placeholder") << "%1x" << "progress_%1x_1_4";
        QTest::newRow("escaped slash") << "a%2Fb" << "progress_a%2Fb_1_4";
        QTest::newRow("backslash and dots") << "..\\..\\x" << "progress_..\\..\\x_1_4";
        // clang-format on
        // The longest id kept as it is: keys stored by earlier builds read as before.
        QTest::newRow("64 characters") << QString(64, u'7') << "progress_" + QString(64, u'7') + "_1_4";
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

    // A 100 KB title id gives a key of under 100 characters that reads back; ids
    // differing anywhere in what the history keeps give different keys. The store
    // stays small and the write quick.
    void longIdsGiveShortKeys()
    {
        const QString id(100 * 1024, u'x');
        const QString key = progressKey(id, 1, 4);
        QVERIFY(key.startsWith("progress#"));
        QVERIFY2(key.size() < 100, qPrintable(key));
        QVERIFY(progressKey(QString(65, u'x'), 1, 4).startsWith("progress#"));
        QVERIFY(key != progressKey(u'y' + id.mid(1), 1, 4));
        QVERIFY(key != progressKey(id.left(499) + u'y', 1, 4));
        QVERIFY(key != progressKey(id, 1, 5));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(storeProgress(key, 300));
        Preferences::instance().sync();
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString("%1 ms").arg(clock.elapsed())));
        QVERIFY(QFileInfo(Preferences::instance().filePath()).size() < 1024);
        Preferences::instance().setFilePath(Preferences::instance().filePath()); // read from disk anew
        QCOMPARE(resumePosition(progressKey(id, 1, 4)), qint64(300));
    }

    // Positions of titles no longer in the history are removed as the history
    // changes; other keys stay.
    void positionsOfTitlesGoneAreRemoved()
    {
        // As the player does: the position, then the history entry.
        const QString longId(100 * 1024, u'L');
        QVERIFY(storeProgress(progressKey("never saved", 1, 1), 90));
        Preferences::instance().setText("progress_1_4", "not a progress key");
        Preferences::instance().setText("progress_note", "nor this");
        QVERIFY(storeProgress(progressKey("1", 0, 0), 60));
        QVERIFY(save(snapshot(1, "1")));
        QVERIFY(storeProgress(progressKey("2_2", 0, 3), 70));
        QVERIFY(save(snapshot("2_2", "2_2")));
        QVERIFY(storeProgress(progressKey(longId, 0, 0), 80));
        QVERIFY(save(snapshot(longId, longId)));
        QCOMPARE(resumePosition(progressKey("never saved", 1, 1)), qint64(0));
        QCOMPARE(resumePosition(progressKey("1", 0, 0)), qint64(60));
        QCOMPARE(resumePosition(progressKey("2_2", 0, 3)), qint64(70));
        QCOMPARE(resumePosition(progressKey(longId, 0, 0)), qint64(80));

        // 49 newer titles push "1" and "2_2" out of the history's 50; the long id stays.
        for (int i = 100; i < 149; ++i)
            QVERIFY(save(snapshot(i, QString::number(i))));
        QCOMPARE(storedIds().size(), kMaxEntries);
        QCOMPARE(resumePosition(progressKey("1", 0, 0)), qint64(0));
        QCOMPARE(resumePosition(progressKey("2_2", 0, 3)), qint64(0));
        QCOMPARE(resumePosition(progressKey(longId, 0, 0)), qint64(80));
        QVERIFY(Preferences::instance().contains("progress_1_4"));
        QVERIFY(Preferences::instance().contains("progress_note"));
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

    // Where a stored position starts the episode: near the start, at (or past)
    // the end, or with the picture frozen on a last frame, from 0; else there.
    void startPositions_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<double>("duration");
        QTest::addColumn<qint64>("start");
        QTest::newRow("nothing stored") << qint64(0) << 1200.0 << qint64(0);
        QTest::newRow("under 5 s") << qint64(4) << 1200.0 << qint64(0);
        QTest::newRow("at 5 s") << qint64(5) << 1200.0 << qint64(5);
        QTest::newRow("middle") << qint64(600) << 1200.0 << qint64(600);
        QTest::newRow("11 s before the end") << qint64(1189) << 1200.0 << qint64(1189);
        QTest::newRow("10 s before the end") << qint64(1190) << 1200.0 << qint64(0);
        QTest::newRow("within the last 10 s") << qint64(1195) << 1200.0 << qint64(0);
        QTest::newRow("at the end") << qint64(1200) << 1200.0 << qint64(0);
        QTest::newRow("past the duration") << qint64(1500) << 1200.0 << qint64(0);
        // Short episodes end in their last 3 %, never less than their last second.
        QTest::newRow("short, last frame") << qint64(19) << 19.96 << qint64(0);
        QTest::newRow("short, 2 s before the end") << qint64(18) << 20.0 << qint64(18);
        QTest::newRow("10 s clip, middle") << qint64(7) << 10.0 << qint64(7);
        QTest::newRow("10 s clip, end") << qint64(10) << 10.03 << qint64(0);
        QTest::newRow("unknown duration") << qint64(600) << 0.0 << qint64(600);
        QTest::newRow("unknown duration, under 5 s") << qint64(3) << 0.0 << qint64(0);
        QTest::newRow("duration not a number") << qint64(600) << qQNaN() << qint64(600);
    }

    void startPositions()
    {
        QFETCH(qint64, stored);
        QFETCH(double, duration);
        QFETCH(qint64, start);
        QCOMPARE(startPosition(stored, duration), start);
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
