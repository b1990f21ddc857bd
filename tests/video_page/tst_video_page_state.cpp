/*
 * Drives the player screen's state object against a local catalogue server and real libmpv
 * playback. A typical test overrides the detail answer, opens a VideoPageState for title 77, waits
 * until the player is ready, and then compares the player, the watch history and the stored
 * progress. The catalogue, its media addresses and one temporary preferences file are set up once
 * and shared, so tests that depend on a stored position set or remove it themselves. The same
 * program has a second role: started with a certain environment variable, main() plays and quits
 * in a child process instead of running the tests.
 */
#include "catalogue_fixture.h"
#include "common/skip_times.h"
#include "common/watch_history.h"
#include "player_options.h"
#include "sample_catalogue.h"
#include "log_capture.h"
#include "platform/preferences.h"
#include "video_page_state.h"
#include "video_player.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

// A detail answer with one or more sources, each a list of "name$url" episodes.
QByteArray detailWith(const QStringList &sources, const QString &id = "77")
{
    // Names and episode lists are joined with the same "$$$" and matched by position, so there
    // must be one name per source: two sources give "源0$$$源1". With no sources both strings are
    // empty.
    QStringList names;
    for (int i = 0; i < sources.size(); ++i)
        names.append(QString("源%1").arg(i));
    const QJsonObject record{{"vod_id", id.toInt()},
                             {"vod_name", "测试片"},
                             {"vod_pic", "p.png"},
                             {"vod_remarks", "HD"},
                             {"vod_year", "2023"},
                             {"vod_play_from", names.join("$$$")},
                             {"vod_play_url", sources.join("$$$")}};
    return QJsonDocument(QJsonObject{{"list", QJsonArray{record}}}).toJson(QJsonDocument::Compact);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The second half of quitKeepsTheLastPosition, run as a process of its own:
// plays title 77 (resumed at 7 s) from the catalogue at `api`, and at the first
// notification of second 9 quits through QCoreApplication::quit(). It prints
// what was stored just before quitting and where playback was when the app
// quit, then leaves with _exit: no destructor runs, so what is on disk then is
// only what the quit itself wrote.
int playAndQuit(int argc, char **argv, const QString &prefsPath, const QString &api)
{
    QGuiApplication app(argc, argv);
    // libmpv needs the C numeric locale, and the application's constructor may set the one from
    // the environment, so this comes after it.
    std::setlocale(LC_NUMERIC, "C");
    setDebugLogSink([](const QString &) {});
    VideoPlayer::setHeadlessByDefault(true);
    // The parent process reads this file after the child has ended, to see what the quit wrote.
    Preferences::instance().setFilePath(prefsPath);
    Api::setBaseUrl(QUrl(api));
    const QString key = WatchHistory::progressKey("77", 0, 0);
    // Resuming at 7 makes second 9 come quickly, and leaves a known older value in the store to
    // compare with.
    WatchHistory::storeProgress(key, 7);

    VideoPageState state;
    state.setTitleId("77");
    QObject::connect(&state, &VideoPageState::playerReadyChanged, &app, [&] {
        // The ready signal can also come when there is no player, so the pointer is checked before
        // connecting to it.
        VideoPlayer *player = state.player();
        if (!player)
            return;
        QObject::connect(player, &VideoPlayer::changed, &app, [&state, player, key] {
            static bool quitting = false;
            // Rounding down keeps 8.99 waiting; the first notification at 9.0 or later quits.
            if (quitting || !player->isPlaying() || std::floor(player->position()) < 9)
                return;
            // Set before quit(), because more notifications can arrive while the application
            // closes.
            quitting = true;
            // Read before quit() is called, so the printed value cannot include what quitting
            // writes.
            std::printf("quit-test stored-before %lld\n", qlonglong(WatchHistory::resumePosition(key)));
            QCoreApplication::quit();
        });
    });
    // Connected after the screen's own handler, so this runs once it has written.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&state] {
        // Rounded down to whole seconds, the unit in which progress is stored, so the parent can
        // compare for equality.
        if (state.player())
            std::printf("quit-test position %lld\n", qlonglong(std::floor(state.player()->position())));
    });
    // Started last, with all connections in place, so no signal of the player is missed.
    state.start(0, 0);
    // A stream that never reaches second 9 ends with code 2 after 30 s. That is shorter than the
    // parent's 40 s wait, so the parent sees an exit code and not a timeout.
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });
    const int code = app.exec();
    // _exit does not flush stdio, and output into a pipe is buffered: without this the parent
    // would not receive the lines.
    std::fflush(stdout);
    ::_exit(code);
}

} // namespace

// Each test opens its own VideoPageState and destroys it on leaving, which also stops its player.
// That keeps the live libmpv core count meaningful from one test to the next.
class TestVideoPageState : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    // Addresses on the local server, filled in once it runs and its base URL is known.
    QString m_hls;
    QString m_mp4;
    // Holds the preferences file of the tests and is deleted with this object, so the settings of
    // the person running them stay untouched.
    QTemporaryDir m_preferences;

    // Usable only after initTestCase has made the fixture.
    CatalogueServer &server() { return *m_catalogue->server; }

    // A started player screen for title 77.
    std::unique_ptr<VideoPageState> open(const QStringList &sources, int source = 0, int episode = 0)
    {
        // Must be in place before start(), which requests the record.
        server().setOverride("detail", 200, detailWith(sources));
        auto state = std::make_unique<VideoPageState>();
        state->setTitleId("77");
        state->start(source, episode);
        // Returned while the record is still being fetched: callers wait for isLoading() to end or
        // for a player before looking at the result.
        return state;
    }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        // Most tests need only the clock and the state of playback, not a picture. The test that
        // needs one switches this off for itself.
        VideoPlayer::setHeadlessByDefault(true);
        m_catalogue = std::make_unique<CatalogueFixture>();
        // Nearly all tests play these files. If they cannot be made, the failure here stops the
        // whole run instead of producing a timeout per test.
        QVERIFY(server().ensureMedia());
        m_hls = server().baseUrl().toString() + "/media/hls/index.m3u8";
        m_mp4 = server().baseUrl().toString() + "/media/clip.mp4";
        Preferences::instance().setFilePath(m_preferences.filePath("prefs.ini"));
    }

    // Runs before each data row. The request log has to be empty because nothingPlayable expects a
    // detail count of exactly 1.
    void init()
    {
        server().clearFaults();
        server().clearRequestLog();
        WatchHistory::clear();
    }

    // Two separate questions are asked of each address. A stream address answers yes to both; an
    // address with two noes cannot be opened by either engine.
    void engineChoice_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("videoPlayer");
        QTest::addColumn<bool>("webPage");
        QTest::newRow("hls") << "https://a/b/index.m3u8" << true << true;
        QTest::newRow("mp4 with query") << "https://a/f.mp4?t=1" << true << true;
        // The stream ending may stand anywhere in the address, not only at the end of its path.
        QTest::newRow("m3u8 in the query") << "https://a/play?url=x.m3u8" << true << true;
        // The search for the ending minds case, so this one goes to the web page.
        QTest::newRow("upper case") << "https://a/F.MP4" << false << true;
        QTest::newRow("page") << "http://a/page.html" << false << true;
        // Without http or https neither engine takes it. failedEpisodes shows what the screen does
        // with such an address.
        QTest::newRow("no scheme") << "www.example.com/page" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
    }

    void engineChoice()
    {
        QFETCH(QString, url);
        QFETCH(bool, videoPlayer);
        QFETCH(bool, webPage);
        QCOMPARE(VideoPageState::playsInVideoPlayer(url), videoPlayer);
        QCOMPARE(VideoPageState::isWebUrl(url), webPage);
    }

    // With a picture, the first stream plays in the player made while the
    // record was fetched (its render context is ready by then); a web episode
    // or an address that cannot play lets that player go.
    void firstStreamPlaysInThePlayerMadeAhead_data()
    {
        // "HLS" is a placeholder that the test replaces with the address of the local stream.
        QTest::addColumn<QString>("episode");
        QTest::addColumn<bool>("videoPlayer");
        QTest::newRow("hls") << "一$HLS" << true;
        QTest::newRow("web page") << "一$http://a/page.html" << false;
        QTest::newRow("not http") << "一$ftp://a/b.mp4" << false;
    }

    void firstStreamPlaysInThePlayerMadeAhead()
    {
        QFETCH(QString, episode);
        QFETCH(bool, videoPlayer);
        // A player is made ahead of the record only when there is a picture to prepare for.
        VideoPlayer::setHeadlessByDefault(false);
        // Restores the default even when a failed check returns early; otherwise the remaining
        // tests would open players with pictures.
        const auto headlessAgain = qScopeGuard([] { VideoPlayer::setHeadlessByDefault(true); });
        const int before = MpvCore::liveCount();

        auto state = open({episode.replace("HLS", m_hls)});
        // Taken right after start(), before the record has arrived, so it is the player made
        // ahead. The QPointer also shows later whether it was deleted.
        const QPointer<VideoPlayer> ahead = state->picturePlayer();
        QVERIFY(ahead);
        // Made, but not yet given out as the playing one: that happens only when the first episode
        // turns out to be a stream.
        QVERIFY(!state->player());
        QTRY_VERIFY(!state->isLoading());
        if (videoPlayer) {
            // The same object in both places: no second player was made for the stream.
            QCOMPARE(state->player(), ahead.data());
            QCOMPARE(state->picturePlayer(), ahead.data());
        } else {
            // The screen drops its pointer at once, while the object may be deleted a little
            // later, hence the retry on the next check.
            QVERIFY(!state->picturePlayer());
            QTRY_VERIFY(ahead.isNull());
        }
        state.reset();
        // Compared with the count from before and retried, since a core may end shortly after the
        // screen that owned it.
        QTRY_COMPARE(MpvCore::liveCount(), before);
    }

    // 3725 s is 1 h, 2 min and 5 s. Hours are shown only when there are any, and the fraction is
    // position divided by duration, kept between 0 and 1.
    void timeTexts_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("positionText");
        QTest::addColumn<QString>("durationText");
        QTest::addColumn<double>("fraction");
        // clang-format off
        QTest::newRow("hours") << 3725.0 << 5400.0 << "01:02:05" << "01:30:00" << 3725.0 / 5400;
        // A duration of 0 must give the fraction 0 without a division.
        QTest::newRow("no duration yet") << 65.0 << 0.0 << "01:05" << "00:00" << 0.0;
        // 307.9 s is 5 min and 7.9 s; the text drops the fraction of a second and does not round
        // to 05:08.
        QTest::newRow("minutes") << 307.9 << 600.0 << "05:07" << "10:00" << 0.513166;
        // The hours grow past two digits instead of wrapping.
        QTest::newRow("hundred hours") << 360000.0 << 360000.0 << "100:00:00" << "100:00:00" << 1.0;
        // 12 / 10 would be 1.2; the fraction stops at 1.
        QTest::newRow("past the end") << 12.0 << 10.0 << "00:12" << "00:10" << 1.0;
        QTest::newRow("under a millisecond") << 0.0 << 0.0004 << "00:00" << "00:00" << 0.0;
        // clang-format on
        // Times no stream can have count as unknown: shown as 00:00, no fraction.
        // clang-format off
        QTest::newRow("duration 1e297") << 65.0 << 1e297 << "01:05" << "00:00" << 0.0;
        // An unknown position also makes the fraction 0, although the duration is a good one.
        QTest::newRow("position 1e297") << 1e297 << 600.0 << "00:00" << "10:00" << 0.0;
        QTest::newRow("duration NaN") << 65.0 << kNaN << "01:05" << "00:00" << 0.0;
        QTest::newRow("position NaN") << kNaN << 600.0 << "00:00" << "10:00" << 0.0;
        QTest::newRow("duration infinite") << 65.0 << kInf << "01:05" << "00:00" << 0.0;
        QTest::newRow("position minus infinity") << -kInf << 600.0 << "00:00" << "10:00" << 0.0;
        QTest::newRow("negative") << -5.0 << -1.0 << "00:00" << "00:00" << 0.0;
        // Just one second above the largest accepted time already counts as unknown.
        QTest::newRow("beyond the largest time") << 1e10 + 1 << 1e300 << "00:00" << "00:00" << 0.0;
        // The limit itself is still valid: 2777777 h are 9999997200 s, and the remaining 2800 s
        // are 46 min 40 s.
        QTest::newRow("largest time") << 1e10 << 1e10 << "2777777:46:40" << "2777777:46:40" << 1.0;
        // clang-format on
    }

    void timeTexts()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(QString, positionText);
        QFETCH(QString, durationText);
        QFETCH(double, fraction);
        QCOMPARE(VideoPageState::formatDuration(position), positionText);
        QCOMPARE(VideoPageState::formatDuration(duration), durationText);
        // The expected fractions in the table are rounded, such as 0.513166 for 307.9 / 600, so a
        // small difference is allowed.
        QVERIFY(qAbs(VideoPageState::progressFraction(position, duration) - fraction) < 1e-4);
    }

    // The whole seconds the history and the progress key store: unknown times store 0.
    void storedSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("stored");
        // Cut, not rounded: 7.9 is stored as 7, so resuming does not skip anything.
        QTest::newRow("fraction truncated") << 7.9 << qint64(7);
        QTest::newRow("hours") << 5400.5 << qint64(5400);
        QTest::newRow("1e297") << 1e297 << qint64(0);
        QTest::newRow("NaN") << kNaN << qint64(0);
        QTest::newRow("infinite") << kInf << qint64(0);
        QTest::newRow("minus infinity") << -kInf << qint64(0);
        QTest::newRow("negative") << -3.0 << qint64(0);
        // More than 32 bits can hold, so the column and the stored value are 64 bits wide.
        QTest::newRow("largest time") << 1e10 << qint64(10000000000);
        // Beyond the limit the value becomes 0, not the limit: an impossible time is treated as no
        // time.
        QTest::newRow("beyond it") << 1.5e10 << qint64(0);
    }
    void storedSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, stored);
        QCOMPARE(VideoPageState::storedSeconds(seconds), stored);
    }

    // Episode URLs as a browser takes them: escaped where needed, and only
    // http/https, for the video player and the web view alike.
    void playableUrls_data()
    {
        // An empty second column means that the address is refused.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("played");
        // clang-format off
        QTest::newRow("space") << "http://h/a b.m3u8" << "http://h/a%20b.m3u8";
        QTest::newRow("bar") << "http://h/a|b.m3u8" << "http://h/a%7Cb.m3u8";
        QTest::newRow("braces") << "http://h/{x}.mp4" << "http://h/%7Bx%7D.mp4";
        QTest::newRow("quotes") << "http://h/\"q\".mp4" << "http://h/%22q%22.mp4";
        // A percent sign without two hex digits after it is itself escaped as %25.
        QTest::newRow("stray percent") << "http://h/100%.mp4" << "http://h/100%25.mp4";
        // An escape that is already valid is left alone; escaping it again would give %2520 and
        // ask for another file.
        QTest::newRow("escape kept") << "http://h/a%20b.mp4" << "http://h/a%20b.mp4";
        // Both cases in a query: the space becomes %20 and the lone percent sign %25, while the
        // separators stay.
        QTest::newRow("query") << "https://h/x.mp4?u=a b&c=%" << "https://h/x.mp4?u=a%20b&c=%25";
        // Surrounding white space goes, and scheme and host become lower case; the path keeps its
        // spelling because servers may tell case apart.
        QTest::newRow("spaces around, upper case") << " HTTP://H/x.mp4 \n" << "http://h/x.mp4";
        QTest::newRow("chinese path") << "http://h/中文.m3u8" << "http://h/%E4%B8%AD%E6%96%87.m3u8";
        QTest::newRow("port and query") << "https://h:8443/p?x=1" << "https://h:8443/p?x=1";
        QTest::newRow("file") << "file:///etc/passwd.mp4" << "";
        QTest::newRow("local path") << "/tmp/x.mp4" << "";
        QTest::newRow("no scheme") << "h/x.mp4" << "";
        // http alone is not enough: an empty host is refused like a wrong scheme.
        QTest::newRow("no host") << "http:///x.mp4" << "";
        QTest::newRow("ftp") << "ftp://h/x.mp4" << "";
        QTest::newRow("rtmp") << "rtmp://h/live.m3u8" << "";
        // A libmpv prefix is refused even though an http address follows it, so the catalogue
        // cannot choose how libmpv opens a stream.
        QTest::newRow("libmpv protocol") << "lavf://http://h/x.m3u8" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>" << "";
        // Ports end at 65535, so the address does not parse.
        QTest::newRow("port out of range") << "http://h:99999/x.mp4" << "";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }
    void playableUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, played);
        QCOMPARE(VideoPageState::playableUrl(url), played);
        // The two functions must agree: an address counts as a web address exactly when there is
        // something to play.
        QCOMPARE(VideoPageState::isWebUrl(url), !played.isEmpty());
    }

    // A file whose name needs escaping plays from its raw URL.
    void oddUrlPlays()
    {
        // Space, bar, braces and a percent sign, the characters from the table above, together in
        // a file the server really has.
        const QString name = "odd name|{1} 100%.mp4";
        QVERIFY(QFile::copy(m_catalogue->dataDir.filePath("media/clip.mp4"),
                            m_catalogue->dataDir.filePath("media/" + name)));
        // The address goes into the record unescaped, so the screen has to do the escaping before
        // libmpv sees it.
        auto state = open({"怪$" + server().baseUrl().toString() + "/media/" + name});
        QTRY_VERIFY(state->player());
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QVERIFY(!state->playFailed());
    }

    // Episodes that can never play: the failure replaces the spinner, no player
    // or page is left, nothing is stored, and another episode still plays.
    void failedEpisodes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("videoPlayer");
        // The test puts the server's address in place of %1 and the path of the local clip in
        // place of %2.
        QTest::newRow("404 stream") << "%1/media/missing.m3u8" << true;
        QTest::newRow("text file as a stream") << "%1/media/notes.m3u8" << true;
        QTest::newRow("404 mp4") << "%1/media/missing.mp4" << true;
        QTest::newRow("unreachable address") << "http://127.0.0.1:1/index.m3u8" << true;
        // The path ends in .mp4, so it belongs to the video player, but its scheme is refused: the
        // failure must come although the file exists.
        QTest::newRow("local file") << "file://%2" << true;
        // No stream ending, so it is meant for the web page, which takes only http and https.
        QTest::newRow("page without a scheme") << "www.example.com/page" << false;
        QTest::newRow("page of another scheme") << "ftp://127.0.0.1/page" << false;
        QTest::newRow("empty") << "" << false;
    }
    void failedEpisodes()
    {
        QFETCH(QString, url);
        QFETCH(bool, videoPlayer);
        // Exists on the server but is no playlist, so the failure comes from reading the content
        // and not from a 404. Opening with WriteOnly empties it first, so writing it again for
        // each row is harmless.
        QFile notes(m_catalogue->dataDir.filePath("media/notes.m3u8"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("These are notes, not a playlist.\n");
        notes.close();
        url.replace("%1", server().baseUrl().toString()).replace("%2", m_catalogue->dataDir.filePath("media/clip.mp4"));
        // A position left by another test would make the check for 0 below fail without a fault of
        // this row.
        Preferences::instance().remove(WatchHistory::progressKey("77", 0, 0));

        // "#" separates episodes and "$" a name from its address: the first episode fails, the
        // second can play.
        auto state = open({"坏的一集$" + url + "#好的一集$" + m_mp4});
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->useVideoPlayer(), videoPlayer);
        QSignalSpy failures(state.get(), &VideoPageState::playFailedChanged);
        QTRY_VERIFY_WITH_TIMEOUT(state->playFailed(), 15000);
        QCOMPARE(state->episodeName(), QString("坏的一集"));
        QVERIFY(!state->player());
        QVERIFY(!state->playerReady());
        QVERIFY(state->webUrl().isEmpty());
        // Leaves time for late callbacks of the failed player, which must not bring back the
        // spinner or write anything.
        QTest::qWait(300);
        QVERIFY(state->playFailed());
        QVERIFY(WatchHistory::read().isEmpty());
        QCOMPARE(WatchHistory::resumePosition(WatchHistory::progressKey("77", 0, 0)), qint64(0));
        // The failed player's core has to be gone already, not only when the screen closes.
        QCOMPARE(MpvCore::liveCount(), 0);

        // The side panel's choice still plays...
        state->playEpisode(1);
        // Checked without waiting: choosing another episode clears the failure at once.
        QVERIFY(!state->playFailed());
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QCOMPARE(state->episodeName(), QString("好的一集"));
        // ...and the back button still leaves.
        QSignalSpy leave(state.get(), &VideoPageState::leaveRequested);
        // False means that the press was not used up by leaving full screen, so the request to
        // leave the page is emitted.
        QVERIFY(!state->backButton());
        QCOMPARE(leave.count(), 1);
    }

    // While playing, each notification keeps the position in memory; pause,
    // seek and an episode change write it at once (with the indices of the
    // episode that was playing).
    void progressWrites()
    {
        // Follows one stream through the moments that write, and each time compares the store with
        // the position shown by the player.
        const QString key = WatchHistory::progressKey("77", 0, 0);
        // Nothing is stored below six seconds, so starting at 6 brings playback straight into the
        // range that matters.
        WatchHistory::storeProgress(key, 6);
        auto state = open({"一$" + m_mp4 + "#二$" + m_mp4});
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        VideoPlayer *player = state->player();

        // The screen's handler runs first: by the time this one runs, a write
        // on every notification would already be in the store.
        bool deferred = false;
        QObject::connect(player, &VideoPlayer::changed, this, [&] {
            const qint64 shown = qint64(std::floor(player->position()));
            // For example, 7 shown while 6 is still stored: the newer second is only in memory.
            // Asking for 7 or more leaves out the start, where both are 6.
            if (player->isPlaying() && shown >= 7 && WatchHistory::resumePosition(key) < shown)
                deferred = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(deferred, 10000);

        state->togglePlayPause();
        QTRY_VERIFY(!player->isPlaying());
        // The paused position stands still, so the stored second can be compared exactly and
        // without a retry.
        QCOMPARE(WatchHistory::resumePosition(key), qint64(std::floor(player->position())));
        // The progress key and the history entry are two records of the same position, and both
        // have to be written on pause.
        QCOMPARE(WatchHistory::read().first().toObject().value("position").toInteger(),
                 qint64(std::floor(player->position())));

        state->togglePlayPause();
        QTRY_VERIFY(player->isPlaying());
        // Both values are taken inside the handler: the store must already hold the new position
        // when the seek is announced, not at some later time.
        qint64 landed = -1, storedWhenLanded = -1;
        QObject::connect(player, &VideoPlayer::seeked, this, [&] {
            landed = qint64(std::floor(player->position()));
            storedWhenLanded = WatchHistory::resumePosition(key);
        });
        state->seekFrom(6, 2.5);
        QTRY_VERIFY_WITH_TIMEOUT(landed >= 0, 5000);
        // 6 plus 2.5 is 8.5, which rounds down to 8; a second either way is allowed for where the
        // seek lands.
        QVERIFY(qAbs(landed - 8) <= 1);
        QCOMPARE(storedWhenLanded, landed);

        // Plays on past the position written by the seek, so the write made by the episode change
        // can be told apart from it.
        QTRY_VERIFY(player->position() >= 9);
        // Has to be read before playEpisode, which replaces the player.
        const qint64 before = qint64(std::floor(player->position()));
        state->playEpisode(1);
        QCOMPARE(WatchHistory::resumePosition(key), before);
        const QJsonObject entry = WatchHistory::read().first().toObject();
        // Still episode 0, the one being left. Writing after the indices have changed would put
        // its position on the new episode.
        QCOMPARE(entry.value("episode_index").toInt(), 0);
        QCOMPARE(entry.value("episode_name").toString(), QString("一"));
        QCOMPARE(entry.value("position").toInteger(), before);
        Preferences::instance().remove(key); // later tests start this episode from 0
    }

    // Quitting the app mid-episode keeps the last position (see playAndQuit).
    void quitKeepsTheLastPosition()
    {
        // The child process asks this server for title 77, so the override has to stand before the
        // child starts.
        server().setOverride("detail", 200, detailWith({"a$" + m_mp4}));
        QTemporaryDir dir;
        // A file of its own, so the two processes do not write to the same preferences.
        const QString prefs = dir.filePath("quit.ini");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable is what makes main() take the path to playAndQuit.
        env.insert("SOLVANTO_QUIT_TEST_PREFS", prefs);
        env.insert("SOLVANTO_QUIT_TEST_API", server().baseUrl().toString());
        child.setProcessEnvironment(env);
        // Starts this same test program again, without arguments.
        child.start(QCoreApplication::applicationFilePath(), {});
        // The catalogue answers from this process: wait in the event loop.
        QVERIFY(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 40000));
        // 2 would be the child's own time limit: its stream never reached second 9.
        QCOMPARE(child.exitCode(), 0);
        // -1 stands for a line that was not printed, and a missing position fails the check for 9
        // below. The numbers 19 and 24 further down are the lengths of the two prefixes, including
        // the last space.
        qint64 position = -1, storedBefore = -1;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("quit-test position "))
                position = line.mid(19).toLongLong();
            if (line.startsWith("quit-test stored-before "))
                storedBefore = line.mid(24).toLongLong();
        }
        QVERIFY(position >= 9);
        QVERIFY(storedBefore < position); // it was only in memory when quit came

        // Borrows the shared store to read the child's file. It is pointed back before the
        // comparisons, because a failing one returns at once and would leave later tests on the
        // wrong file.
        const QString own = Preferences::instance().filePath();
        Preferences::instance().setFilePath(prefs);
        const qint64 stored = WatchHistory::resumePosition(WatchHistory::progressKey("77", 0, 0));
        const QJsonArray history = WatchHistory::read();
        Preferences::instance().setFilePath(own);
        // Equal to the second at which playback stood when the application quit, so the last
        // seconds held in memory were not lost.
        QCOMPARE(stored, position);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().toObject().value("position").toInteger(), position);
    }

    // Indices out of range fall back to the first source and episode.
    void startIndicesAreClamped()
    {
        const QString five
            = QStringList({"1$" + m_mp4, "2$" + m_mp4, "3$" + m_mp4, "4$" + m_mp4, "5$" + m_mp4}).join('#');
        // There are two sources, so source 3 does not exist; both indices fall back to 0.
        auto state = open({"a$" + m_hls, five}, 3, 7);
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->sourceIndex(), 0);
        QCOMPARE(state->episodeIndex(), 0);

        // Source 1 is valid and kept. Episode 7 of five becomes the first one, not the last.
        auto second = open({"a$" + m_hls, five}, 1, 7);
        QTRY_VERIFY(!second->isLoading());
        QCOMPARE(second->sourceIndex(), 1);
        QCOMPARE(second->episodeIndex(), 0);
        QCOMPARE(second->episodes().size(), 5);
    }

    void nothingPlayable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loadingStays");
        QTest::newRow("unknown title") << QByteArray(R"({"list":[]})") << false;
        QTest::newRow("no sources") << QByteArray(R"({"list":[{"vod_id":77,"vod_name":"x"}]})") << false;
        // A list of the wrong type does not end the loading state, unlike an empty list, which is
        // a proper answer with nothing in it.
        QTest::newRow("malformed list") << QByteArray(R"({"list":{"a":1}})") << true;
    }

    void nothingPlayable()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, loadingStays);
        server().setOverride("detail", 200, body);
        VideoPageState state;
        state.setTitleId("77");
        state.start(0, 0);
        QTRY_COMPARE(server().requestCount("detail"), 1);
        // The count above shows only that the request arrived. In the malformed case no state
        // changes, so there is nothing to wait for but time.
        QTest::qWait(200);
        QCOMPARE(state.isLoading(), loadingStays);
        QVERIFY(!state.player());
        QVERIFY(state.webUrl().isEmpty());
        // The screen may go dark when there is nothing to watch.
        QVERIFY(!state.wakeLockActive());
    }

    // Resume from the stored position, then the progress key and the history follow playback.
    void resumesAndRecords()
    {
        // The key holds the title, source and episode, so this position belongs to the first
        // episode of the second source only.
        WatchHistory::storeProgress(WatchHistory::progressKey("77", 1, 0), 7);
        auto state = open({"a$" + m_hls, "第一集$" + m_mp4 + "#第二集$" + m_mp4}, 1, 0);
        QTRY_VERIFY(state->player());
        // Held as soon as there is a player, before its stream is ready.
        QVERIFY(state->wakeLockActive());
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(state->player()->position() >= 7, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!WatchHistory::read().isEmpty(), 5000);
        const QJsonObject entry = WatchHistory::read().first().toObject();
        // Fixes the number of fields in a history entry: a new field has to be added here on
        // purpose.
        QCOMPARE(entry.keys().size(), 10);
        QCOMPARE(entry.value("vod_id").toInt(), 77);
        QCOMPARE(entry.value("source_index").toInt(), 1);
        QCOMPARE(entry.value("episode_index").toInt(), 0);
        QCOMPARE(entry.value("episode_name").toString(), QString("第一集"));
        QVERIFY(entry.value("position").toInt() >= 7);
        // The clip is 10 seconds long.
        QCOMPARE(entry.value("duration").toInt(), 10);
        // Higher than the 7 stored at the start, so the key was written during playback and is not
        // just the old value.
        QTRY_VERIFY(WatchHistory::resumePosition(WatchHistory::progressKey("77", 1, 0)) >= 8);
    }

    // Below six seconds nothing is stored: no history entry and no progress key.
    void startOfAStreamWritesNothing()
    {
        // The key of this episode must hold nothing beforehand, which is why progressWrites
        // removes it at its end.
        auto state = open({"a$" + m_mp4});
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QTest::qWait(1500);
        // Shows that the stream did play; without it an empty history would prove nothing.
        QVERIFY(state->player()->position() > 0.5);
        QVERIFY(WatchHistory::read().isEmpty());
        QCOMPARE(WatchHistory::resumePosition(WatchHistory::progressKey("77", 0, 0)), qint64(0));
    }

    // An episode change while the previous stream initialises: the late answer
    // of the old stream touches nothing.
    void staleInitialisationIsDropped()
    {
        // A marker for the mistake this guards against: a late answer that applied the old
        // episode's position would put the new player at 8, above the limit of 5 checked last.
        WatchHistory::storeProgress(WatchHistory::progressKey("77", 0, 0), 8);
        auto state = open({"一$" + m_hls + "#二$" + m_mp4});
        QTRY_VERIFY(state->player());
        QPointer<VideoPlayer> first = state->player();
        // Called as soon as the first player exists, before it reports that it is ready.
        state->playEpisode(1);
        QVERIFY(state->player() != first);
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QCOMPARE(state->episodeIndex(), 1);
        // Either already deleted or at least disposed: both mean that it no longer plays.
        QVERIFY(!first || first->isDisposed());
        QTest::qWait(300);
        QVERIFY(state->player()->position() < 5); // episode 1 has no stored position
    }

    // An episode stored at its end (the 10-second clip at 10 s) starts over,
    // not frozen on its last frame; one stored in its middle resumes there.
    void startPositionOnOpen_data()
    {
        // The position read shortly after the start must lie from "from" up to, but not including,
        // "below".
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("below");
        QTest::newRow("at the end") << qint64(10) << 0.0 << 3.0;
        // The upper limit lies just beyond the 10-second clip, so only a start before 7 fails.
        QTest::newRow("middle") << qint64(7) << 7.0 << 10.5;
    }

    void startPositionOnOpen()
    {
        QFETCH(qint64, stored);
        QFETCH(double, from);
        QFETCH(double, below);
        QVERIFY(WatchHistory::storeProgress(WatchHistory::progressKey("77", 0, 0), stored));
        auto state = open({"a$" + m_mp4});
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        // Asks for playback as well as a position: a player frozen on its last frame has a
        // position past 0.5 but is not playing.
        QTRY_VERIFY_WITH_TIMEOUT(state->player()->isPlaying() && state->player()->position() >= 0.5, 5000);
        const double position = state->player()->position();
        QVERIFY2(position >= from && position < below, qPrintable(QString::number(position)));
    }

    // The demo's two-track title, started at its first episode, its stream
    // initialised and playing.
    std::unique_ptr<VideoPageState> openTwoTrackTitle(int episode = 0)
    {
        // Takes the catalogue's own sample title, so no override of the detail answer is needed.
        auto state = std::make_unique<VideoPageState>();
        state->setTitleId(QString::number(SampleCatalogue::kTwoTrackTitleId));
        state->start(0, episode);
        // playerReady() is asked first, so player() is used only once there is one. QVERIFY cannot
        // be used in a function that returns a value, so a timeout gives null and the callers
        // check for it.
        if (!QTest::qWaitFor([&] { return state->playerReady() && state->player()->isPlaying(); }, 10000))
            return nullptr;
        return state;
    }

    // Each entry of each option list, chosen as OK chooses it, read back from
    // libmpv itself; speed and picture shape carry over to the next episode's
    // player, the tracks start there as the stream has them.
    void optionsReachLibmpv_data()
    {
        // "lasts" tells whether the setting should still hold in the next episode's player: true
        // for speed and picture shape, false for the tracks.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("expected"); // property=value, as libmpv says it
        QTest::addColumn<bool>("lasts");
        const auto list = [](PlayerOptions::List l) { return int(l); };
        // clang-format off
        QTest::newRow("speed 1.5") << list(PlayerOptions::SpeedList) << "1.5×"
                                   << QStringList{"speed=1.500000", "audio-pitch-correction=yes"} << true;
        QTest::newRow("speed 0.5") << list(PlayerOptions::SpeedList) << "0.5×" << QStringList{"speed=0.500000"} << true;
        QTest::newRow("second audio track") << list(PlayerOptions::AudioList) << "英语"
                                            << QStringList{"aid=2"} << false;
        QTest::newRow("subtitles off") << list(PlayerOptions::SubtitleList) << "关闭" << QStringList{"sid=no"} << false;
        // 16 / 9 is 1.777778 in the six decimals libmpv prints.
        QTest::newRow("16:9") << list(PlayerOptions::PictureList) << "16:9"
                              << QStringList{"video-aspect-override=1.777778", "panscan=0.000000", "keepaspect=yes"}
                              << true;
        QTest::newRow("4:3") << list(PlayerOptions::PictureList) << "4:3"
                             << QStringList{"video-aspect-override=1.333333", "panscan=0.000000", "keepaspect=yes"}
                             << true;
        // An override of -1 keeps the stream's own shape, and a panscan of 1 enlarges the picture
        // until it covers the window, cutting what sticks out.
        QTest::newRow("fill") << list(PlayerOptions::PictureList) << "铺满"
                              << QStringList{"video-aspect-override=-1.000000", "panscan=1.000000", "keepaspect=yes"}
                              << true;
        // Here the shape is given up altogether: with keepaspect off the picture is pulled to the
        // window's size.
        QTest::newRow("stretch") << list(PlayerOptions::PictureList) << "拉伸"
                                 << QStringList{"video-aspect-override=-1.000000", "panscan=0.000000", "keepaspect=no"}
                                 << true;
        // clang-format on
    }

    void optionsReachLibmpv()
    {
        QFETCH(int, list);
        QFETCH(QString, entry);
        QFETCH(QStringList, expected);
        QFETCH(bool, lasts);
        // Speed and picture shape outlive a player, so a choice from an earlier row would still be
        // in force.
        PlayerOptions::resetSession();
        const auto normalAgain = qScopeGuard([] { PlayerOptions::resetSession(); });
        auto state = openTwoTrackTitle();
        QVERIFY(state);
        PlayerOptions *options = state->options();
        // The stream's own choice first: the default audio track, its subtitles on.
        QTRY_VERIFY(options->hasAudioChoice() && options->hasSubtitleChoice());
        // Tracks are numbered from 1. Starting on track 1 makes the later choice of track 2 or
        // "no" a real change.
        QCOMPARE(state->player()->mpvProperty("aid"), QString("1"));
        QCOMPARE(state->player()->mpvProperty("sid"), QString("1"));

        options->open(PlayerOptions::List(list));
        QCOMPARE(int(options->openList()), list);
        // The entry is looked up by its label, so the table does not depend on the order of the
        // list; the message on failure names the labels there are.
        QStringList labels;
        for (const OptionChoice &choice : static_cast<RowListModel<OptionChoice> *>(options->choices())->rows())
            labels << choice.label;
        const int index = int(labels.indexOf(entry));
        QVERIFY2(index >= 0, qPrintable(labels.join(", ")));
        options->choose(index);
        // Choosing also closes the list.
        QCOMPARE(options->openList(), PlayerOptions::NoList);
        for (const QString &setting : expected) {
            // "aid=2" splits into the name aid and the value 2. Only the first "=" separates them.
            const QString name = setting.section('=', 0, 0);
            // Retried, since the player may take a moment to apply the setting.
            QTRY_COMPARE(state->player()->mpvProperty(name.toUtf8().constData()), setting.section('=', 1));
        }

        state->playEpisode(1);
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady() && state->player()->isPlaying(), 10000);
        for (const QString &setting : expected) {
            const QString name = setting.section('=', 0, 0);
            const QString value = state->player()->mpvProperty(name.toUtf8().constData());
            // For a setting that does not last the value has to differ: after choosing audio track
            // 2, the next episode must not be on 2 any more.
            QCOMPARE(value == setting.section('=', 1), lasts || name == "audio-pitch-correction");
        }
    }

    // Where an episode starts with the title's opening length set (10 s of the
    // 30 s stream): after the opening unless it resumes later.
    void skipRuleStartPosition_data()
    {
        // The rule behind the rows: playback starts at the later of the opening's end and the
        // stored position.
        QTest::addColumn<int>("opening");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<double>("from");
        QTest::newRow("no skip, fresh") << 0 << qint64(0) << 0.0;
        QTest::newRow("no skip, resuming") << 0 << qint64(7) << 7.0;
        QTest::newRow("skip, fresh episode") << 10 << qint64(0) << 10.0;
        QTest::newRow("skip, resuming later") << 10 << qint64(20) << 20.0;
        // 7 lies inside the 10-second opening, so playback starts at 10 and not where it was left.
        QTest::newRow("skip, resuming inside the opening") << 10 << qint64(7) << 10.0;
    }

    void skipRuleStartPosition()
    {
        QFETCH(int, opening);
        QFETCH(qint64, stored);
        QFETCH(double, from);
        const QString id = QString::number(SampleCatalogue::kTwoTrackTitleId);
        // The two numbers are the lengths of the opening and the ending, in seconds; this test
        // leaves the ending at 0.
        QVERIFY(SkipTimes::store(id, {opening, 0}));
        // The rule is stored for the title and not for the screen, so it would also shift the
        // start in other tests that play this title.
        const auto offAgain = qScopeGuard([id] { SkipTimes::store(id, {}); });
        // Drops the previous row's position first, so a row with 0 really starts as a fresh
        // episode.
        Preferences::instance().remove(WatchHistory::progressKey(id, 0, 0));
        WatchHistory::storeProgress(WatchHistory::progressKey(id, 0, 0), stored);
        auto state = openTwoTrackTitle();
        QVERIFY(state);
        QTRY_VERIFY(state->player()->position() >= 0.3);
        const double position = state->player()->position();
        // The 2.5 s allow for playback since the start. With a 10 s opening and 7 s stored, 10.4
        // passes and 7.4 does not.
        QVERIFY2(position >= from && position < from + 2.5, qPrintable(QString::number(position)));
    }

    // The ending's start, with another episode after it: the notice shows and
    // goes after kEndingNoticeMs; the episode plays on, none starts by itself.
    // The last episode has no ending notice.
    void endingNotice_data()
    {
        QTest::addColumn<int>("episode");
        QTest::addColumn<bool>("announced");
        QTest::newRow("first of three") << 0 << true;
        // Episodes count from 0, so the last one has the index of the count less one.
        QTest::newRow("last") << SampleCatalogue::kTwoTrackEpisodes - 1 << false;
    }

    void endingNotice()
    {
        QFETCH(int, episode);
        QFETCH(bool, announced);
        const QString id = QString::number(SampleCatalogue::kTwoTrackTitleId);
        // An ending of 10 s in the 30 s stream starts at second 20, the point between the two
        // checks below.
        QVERIFY(SkipTimes::store(id, {0, 10}));
        const auto offAgain = qScopeGuard([id] { SkipTimes::store(id, {}); });
        auto state = openTwoTrackTitle(episode);
        QVERIFY(state);
        QSignalSpy started(state.get(), &VideoPageState::endingStarted);
        // Lands shortly before the ending, so the notice has to come from playback crossing second
        // 20 and not from the seek.
        state->player()->seek(18.5);
        QTRY_VERIFY(state->player()->position() > 18.4);
        QVERIFY(!state->endingNotice());
        QTRY_VERIFY_WITH_TIMEOUT(state->player()->position() > 20.3, 5000);
        QCOMPARE(state->endingNotice(), announced);
        QCOMPARE(started.count(), announced ? 1 : 0);
        // The extra second is slack for the timer. In the row without a notice this holds at once.
        QTRY_VERIFY_WITH_TIMEOUT(!state->endingNotice(), VideoPageState::kEndingNoticeMs + 1000);
        QCOMPARE(state->episodeIndex(), episode);
        QVERIFY(state->player()->isPlaying());
        // Counted again after the notice has gone: one crossing announces the ending once.
        QCOMPARE(started.count(), announced ? 1 : 0);
    }

    void webEpisodes()
    {
        // The first episode is a page without a stream ending, the second has a name but an empty
        // address. The page need not load: only the address given to the web view is checked.
        auto state = open({"页$http://127.0.0.1:1/page.html#空$"});
        QTRY_VERIFY(!state->isLoading());
        QVERIFY(!state->useVideoPlayer());
        QVERIFY(!state->player());
        QCOMPARE(state->webUrl(), QString("http://127.0.0.1:1/page.html"));
        QVERIFY(state->wakeLockActive());
        state->playEpisode(1); // an empty URL loads nothing
        QVERIFY(state->webUrl().isEmpty());
        // The lock stays on although the page address is now empty.
        QVERIFY(state->wakeLockActive());
        // A web page reports no position, so it leaves no history entry.
        QVERIFY(WatchHistory::read().isEmpty());
    }

    void sidePanelSwitchesStartAtTheFirstEpisode()
    {
        // Four episodes in the first source and two in the second, opened at the fourth.
        auto state
            = open({"1$" + m_mp4 + "#2$" + m_mp4 + "#3$" + m_mp4 + "#4$" + m_mp4, "x$" + m_hls + "#y$" + m_hls}, 0, 3);
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->episodeIndex(), 3);
        state->switchSource(1);
        QCOMPARE(state->sourceIndex(), 1);
        // Index 3 does not exist in the second source, so the old index cannot simply be kept.
        QCOMPARE(state->episodeIndex(), 0);
        state->switchSource(0);
        // The first source is not reopened at the episode left before.
        QCOMPARE(state->episodeIndex(), 0);
        // The label is made from the source's place in the list; the catalogue's own name for it
        // here is "源1".
        QCOMPARE(state->sources().at(1).toMap().value("label").toString(), QString("线路二"));
    }

    void controlsHideAndBackHandling()
    {
        auto state = open({"a$" + m_mp4});
        // Shortens the delay, so the test does not wait as long as a viewer would.
        state->setHideDelayMs(150);
        state->resetHideTimer();
        QVERIFY(state->showControls());
        QTRY_VERIFY(!state->showControls());
        state->resetHideTimer();
        QVERIFY(state->showControls());

        QSignalSpy leave(state.get(), &VideoPageState::leaveRequested);
        state->setFullScreen(true);
        // In full screen a back press is refused once and used to leave full screen. The next one
        // is let through.
        QVERIFY(state->refuseBack());
        QVERIFY(!state->isFullScreen());
        QVERIFY(!state->refuseBack());
        state->setFullScreen(true);
        // The page's button follows the same order but asks to leave by itself: true while it only
        // ends full screen, then false together with leaveRequested.
        QVERIFY(state->backButton());
        QCOMPARE(leave.count(), 0);
        QVERIFY(!state->backButton());
        QCOMPARE(leave.count(), 1);
    }

    void closingReleasesEverything()
    {
        auto state = open({"a$" + m_hls});
        QTRY_VERIFY(state->player());
        QPointer<VideoPlayer> player = state->player();
        state.reset(); // closed while the stream initialises
        // Long enough for an answer of the closed stream to arrive, which would show up as a live
        // core or a history entry.
        QTest::qWait(1500);
        QVERIFY(!player);
        QCOMPARE(MpvCore::liveCount(), 0);
        QVERIFY(WatchHistory::read().isEmpty());
    }

    // A missing or null notice is an ordinary answer and stays silent; a value of the wrong type
    // also gives an empty notice but is logged.
    void announcement_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("logged");
        QTest::newRow("text") << QByteArray(R"({"data":{"app_notice":"公告"}})") << "公告" << false;
        QTest::newRow("missing") << QByteArray(R"({"data":{}})") << "" << false;
        QTest::newRow("null") << QByteArray(R"({"data":{"app_notice":null}})") << "" << false;
        QTest::newRow("no data") << QByteArray(R"({"code":1})") << "" << false;
        QTest::newRow("number") << QByteArray(R"({"data":{"app_notice":5}})") << "" << true;
        QTest::newRow("data a list") << QByteArray(R"({"data":[1]})") << "" << true;
        // Of a million characters the first 2000 are kept, and the cut is not treated as an error.
        QTest::newRow("1 MB text, cut") << "{\"data\":{\"app_notice\":\"" + QByteArray(1000000, 'n') + "\"}}"
                                        << QString(2000, 'n') << false;
    }

    void announcement()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        QFETCH(bool, logged);
        server().setOverride("config", 200, body);
        // Made before the screen opens, so an error from the very first answer is caught.
        LogCapture log;
        // No sources are needed: the announcement is fetched whether or not there is something to
        // play.
        auto state = open({});
        QTRY_COMPARE(server().requestCount("config") > 0, true);
        // The request has arrived by now; this leaves time for the answer to be handled, since an
        // empty notice gives no change to wait for.
        QTest::qWait(100);
        QCOMPARE(state->appNotice(), notice);
        QCOMPARE(log.contains("Fetch Announcement Error: "), logged);
    }
};

// Written out instead of using QTEST_MAIN because the role of the process has to be chosen before
// any test machinery starts.
int main(int argc, char **argv)
{
    // Read before an application object exists: playAndQuit makes its own, and a process can have
    // only one.
    const QString quitPrefs = qEnvironmentVariable("SOLVANTO_QUIT_TEST_PREFS");
    if (!quitPrefs.isEmpty())
        return playAndQuit(argc, argv, quitPrefs, qEnvironmentVariable("SOLVANTO_QUIT_TEST_API"));
    QGuiApplication app(argc, argv);
    TestVideoPageState test;
    // QTEST_MAIN would set this as well; it tells Qt Test where the sources are, for finding test
    // data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_video_page_state.moc"
