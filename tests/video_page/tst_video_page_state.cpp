#include "catalogue_fixture.h"
#include "common/watch_history.h"
#include "log_capture.h"
#include "platform/preferences.h"
#include "video_page_state.h"
#include "video_player.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <clocale>

namespace {

// A detail answer with one or more sources, each a list of "name$url" episodes.
QByteArray detailWith(const QStringList &sources, const QString &id = "77")
{
    QStringList names;
    for (int i = 0; i < sources.size(); ++i)
        names.append(QString("源%1").arg(i));
    const QJsonObject record{{"vod_id", id.toInt()}, {"vod_name", "测试片"}, {"vod_pic", "p.png"},
                             {"vod_remarks", "HD"}, {"vod_year", "2023"},
                             {"vod_play_from", names.join("$$$")}, {"vod_play_url", sources.join("$$$")}};
    return QJsonDocument(QJsonObject{{"list", QJsonArray{record}}}).toJson(QJsonDocument::Compact);
}

} // namespace

class TestVideoPageState : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    QString m_hls;
    QString m_mp4;
    QTemporaryDir m_preferences;

    CatalogueServer &server() { return *m_catalogue->server; }

    // A started player screen for title 77.
    std::unique_ptr<VideoPageState> open(const QStringList &sources, int source = 0, int episode = 0)
    {
        server().setOverride("detail", 200, detailWith(sources));
        auto state = std::make_unique<VideoPageState>();
        state->setTitleId("77");
        state->start(source, episode);
        return state;
    }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        VideoPlayer::setHeadlessByDefault(true);
        m_catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(server().ensureMedia());
        m_hls = server().baseUrl().toString() + "/media/hls/index.m3u8";
        m_mp4 = server().baseUrl().toString() + "/media/clip.mp4";
        Preferences::instance().setFilePath(m_preferences.filePath("prefs.ini"));
    }

    void init()
    {
        server().clearFaults();
        server().clearRequestLog();
        WatchHistory::clear();
    }

    void engineChoice_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("videoPlayer");
        QTest::addColumn<bool>("webPage");
        QTest::newRow("hls") << "https://a/b/index.m3u8" << true << true;
        QTest::newRow("mp4 with query") << "https://a/f.mp4?t=1" << true << true;
        QTest::newRow("m3u8 in the query") << "https://a/play?url=x.m3u8" << true << true;
        QTest::newRow("upper case") << "https://a/F.MP4" << false << true;
        QTest::newRow("page") << "http://a/page.html" << false << true;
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

    void timeTexts_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("positionText");
        QTest::addColumn<QString>("durationText");
        QTest::addColumn<double>("fraction");
        QTest::newRow("hours") << 3725.0 << 5400.0 << "01:02:05" << "01:30:00" << 3725.0 / 5400;
        QTest::newRow("no duration yet") << 65.0 << 0.0 << "01:05" << "00:00" << 0.0;
        QTest::newRow("minutes") << 307.9 << 600.0 << "05:07" << "10:00" << 0.513166;
        QTest::newRow("hundred hours") << 360000.0 << 360000.0 << "100:00:00" << "100:00:00" << 1.0;
        QTest::newRow("past the end") << 12.0 << 10.0 << "00:12" << "00:10" << 1.0;
        QTest::newRow("under a millisecond") << 0.0 << 0.0004 << "00:00" << "00:00" << 0.0;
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
        QVERIFY(qAbs(VideoPageState::progressFraction(position, duration) - fraction) < 1e-4);
    }

    // Indices out of range fall back to the first source and episode.
    void startIndicesAreClamped()
    {
        const QString five = QStringList({"1$" + m_mp4, "2$" + m_mp4, "3$" + m_mp4, "4$" + m_mp4, "5$" + m_mp4}).join('#');
        auto state = open({"a$" + m_hls, five}, 3, 7);
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->sourceIndex(), 0);
        QCOMPARE(state->episodeIndex(), 0);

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
        QTest::qWait(200);
        QCOMPARE(state.isLoading(), loadingStays);
        QVERIFY(!state.player());
        QVERIFY(state.webUrl().isEmpty());
        QVERIFY(!state.wakeLockActive());
    }

    // Resume from the stored position, then the progress key and the history follow playback.
    void resumesAndRecords()
    {
        WatchHistory::storeProgress(WatchHistory::progressKey("77", 1, 0), 7);
        auto state = open({"a$" + m_hls, "第一集$" + m_mp4 + "#第二集$" + m_mp4}, 1, 0);
        QTRY_VERIFY(state->player());
        QVERIFY(state->wakeLockActive());
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(state->player()->position() >= 7, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!WatchHistory::read().isEmpty(), 5000);
        const QJsonObject entry = WatchHistory::read().first().toObject();
        QCOMPARE(entry.keys().size(), 10);
        QCOMPARE(entry.value("vod_id").toInt(), 77);
        QCOMPARE(entry.value("source_index").toInt(), 1);
        QCOMPARE(entry.value("episode_index").toInt(), 0);
        QCOMPARE(entry.value("episode_name").toString(), QString("第一集"));
        QVERIFY(entry.value("position").toInt() >= 7);
        QCOMPARE(entry.value("duration").toInt(), 10);
        QTRY_VERIFY(WatchHistory::resumePosition(WatchHistory::progressKey("77", 1, 0)) >= 8);
    }

    // Below six seconds nothing is stored: no history entry and no progress key.
    void startOfAStreamWritesNothing()
    {
        auto state = open({"a$" + m_mp4});
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QTest::qWait(1500);
        QVERIFY(state->player()->position() > 0.5);
        QVERIFY(WatchHistory::read().isEmpty());
        QCOMPARE(WatchHistory::resumePosition(WatchHistory::progressKey("77", 0, 0)), qint64(0));
    }

    // An episode change while the previous stream initialises: the late answer
    // of the old stream touches nothing.
    void staleInitialisationIsDropped()
    {
        WatchHistory::storeProgress(WatchHistory::progressKey("77", 0, 0), 8);
        auto state = open({"一$" + m_hls + "#二$" + m_mp4});
        QTRY_VERIFY(state->player());
        QPointer<VideoPlayer> first = state->player();
        state->playEpisode(1);
        QVERIFY(state->player() != first);
        QTRY_VERIFY_WITH_TIMEOUT(state->playerReady(), 10000);
        QCOMPARE(state->episodeIndex(), 1);
        QVERIFY(!first || first->isDisposed());
        QTest::qWait(300);
        QVERIFY(state->player()->position() < 5); // episode 1 has no stored position
    }

    void webEpisodes()
    {
        auto state = open({"页$http://127.0.0.1:1/page.html#空$"});
        QTRY_VERIFY(!state->isLoading());
        QVERIFY(!state->useVideoPlayer());
        QVERIFY(!state->player());
        QCOMPARE(state->webUrl(), QString("http://127.0.0.1:1/page.html"));
        QVERIFY(state->wakeLockActive());
        state->playEpisode(1); // an empty URL loads nothing
        QVERIFY(state->webUrl().isEmpty());
        QVERIFY(state->wakeLockActive());
        QVERIFY(WatchHistory::read().isEmpty());
    }

    void sidePanelSwitchesStartAtTheFirstEpisode()
    {
        auto state = open({"1$" + m_mp4 + "#2$" + m_mp4 + "#3$" + m_mp4 + "#4$" + m_mp4, "x$" + m_hls + "#y$" + m_hls}, 0, 3);
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->episodeIndex(), 3);
        state->switchSource(1);
        QCOMPARE(state->sourceIndex(), 1);
        QCOMPARE(state->episodeIndex(), 0);
        state->switchSource(0);
        QCOMPARE(state->episodeIndex(), 0);
        QCOMPARE(state->sources().at(1).toMap().value("label").toString(), QString("线路二"));
    }

    void controlsHideAndBackHandling()
    {
        auto state = open({"a$" + m_mp4});
        state->setHideDelayMs(150);
        state->resetHideTimer();
        QVERIFY(state->showControls());
        QTRY_VERIFY(!state->showControls());
        state->resetHideTimer();
        QVERIFY(state->showControls());

        QSignalSpy leave(state.get(), &VideoPageState::leaveRequested);
        state->setFullScreen(true);
        QVERIFY(state->refuseBack());
        QVERIFY(!state->isFullScreen());
        QVERIFY(!state->refuseBack());
        state->setFullScreen(true);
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
        QTest::qWait(1500);
        QVERIFY(!player);
        QCOMPARE(MpvCore::liveCount(), 0);
        QVERIFY(WatchHistory::read().isEmpty());
    }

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
    }

    void announcement()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        QFETCH(bool, logged);
        server().setOverride("config", 200, body);
        LogCapture log;
        auto state = open({});
        QTRY_COMPARE(server().requestCount("config") > 0, true);
        QTest::qWait(100);
        QCOMPARE(state->appNotice(), notice);
        QCOMPARE(log.contains("Fetch Announcement Error: "), logged);
    }
};

QTEST_MAIN(TestVideoPageState)
#include "tst_video_page_state.moc"
