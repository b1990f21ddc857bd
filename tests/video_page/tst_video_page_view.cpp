// The player screen on the real navigation stack, offscreen, with headless
// libmpv players against local media: the loading view, the progress panel and
// its keys, the side panel, full-screen mode, the hide timer and the ticker.
#include "catalogue_fixture.h"
#include "item_search.h"
#include "navigation_window.h"
#include "common/skip_times.h"
#include "common/watch_history.h"
#include "player_options.h"
#include "sample_catalogue.h"
#include "marquee_text_state.h"
#include "platform/preferences.h"
#include "spatial_navigator.h"
#include "stall_trap.h"
#include "video_page_state.h"
#include "video_player.h"
#include "app/qml_modules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <clocale>

namespace {

// A detail answer for title 77: one "name$url" list per source.
QByteArray detailWith(const QList<QStringList> &sources)
{
    QStringList names, groups;
    for (int i = 0; i < sources.size(); ++i) {
        names.append(QString("源%1").arg(i));
        groups.append(sources[i].join(QChar(0x23)));
    }
    const QJsonObject record{{"vod_id", 77},
                             {"vod_name", "测试片"},
                             {"vod_remarks", "HD"},
                             {"vod_year", "2023"},
                             {"vod_play_from", names.join("$$$")},
                             {"vod_play_url", groups.join("$$$")}};
    return QJsonDocument(QJsonObject{{"list", QJsonArray{record}}}).toJson(QJsonDocument::Compact);
}

// The port of a loopback address where a connect never completes.
quint16 g_stallPort = 0;

// `count` episodes whose stream never answers (the connect hangs, no error):
// the player stays initialising, with the spinner and an empty panel.
QStringList deadEpisodes(int count, const QString &tag = "a")
{
    QStringList episodes;
    for (int i = 0; i < count; ++i)
        episodes.append(QString("第%1集$http://127.0.0.1:%3/%2/%1.mp4").arg(i + 1).arg(tag).arg(g_stallPort));
    return episodes;
}

QByteArray configWith(const QJsonValue &notice)
{
    return QJsonDocument(QJsonObject{{"code", 1}, {"data", QJsonObject{{"app_notice", notice}}}})
        .toJson(QJsonDocument::Compact);
}

QString textOf(QQuickItem *item)
{
    return item->property("text").toString();
}

} // namespace

class TestVideoPageView : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    StallTrap m_stall;
    QTemporaryDir m_dir;
    QString m_longClip;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    CatalogueServer &server() { return *m_catalogue->server; }
    QQuickItem *navigation() const { return m_window->findChild<QQuickItem *>("navigation"); }
    int depth() const { return navigation()->property("depth").toInt(); }
    QQuickItem *top() const { return navigation()->property("currentItem").value<QQuickItem *>(); }
    QQuickItem *item(const QString &name) const { return findItem(top(), name); }
    VideoPageState *state() const { return top()->findChild<VideoPageState *>(); }

    QQuickItem *openPlayer(const QByteArray &detail, int source = 0, int episode = 0)
    {
        server().setOverride("detail", 200, detail);
        QMetaObject::invokeMethod(navigation(), "openPlayer", Q_ARG(QVariant, QString("77")), Q_ARG(QVariant, source),
                                  Q_ARG(QVariant, episode));
        return top();
    }

    bool openLoaded(const QByteArray &detail, int source = 0, int episode = 0)
    {
        openPlayer(detail, source, episode);
        return QTest::qWaitFor([&] { return !state()->isLoading(); });
    }

    // Playing the 40-second clip, paused at `seconds`, the panel showing it.
    bool pausedAt(double seconds)
    {
        if (!openLoaded(detailWith({{"片$" + m_longClip}})))
            return false;
        VideoPageState *s = state();
        if (!QTest::qWaitFor([&] { return s->playerReady() && s->player()->isPlaying(); }, 10000))
            return false;
        s->togglePlayPause();
        s->player()->seek(seconds);
        return QTest::qWaitFor(
            [&] {
            return !s->player()->isPlaying() && qAbs(s->player()->position() - seconds) < 0.3
                   && qAbs(item("progressPanel")->property("shownPosition").toReal() - seconds) < 0.3;
            },
            10000);
    }

    void sendKey(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QGuiApplication::sendEvent(m_window, &event);
    }

    QQuickItem *focusedTile() const
    {
        QQuickItem *focused = m_window->activeFocusItem();
        return focused && SpatialNavigator::isTile(focused) ? focused : nullptr;
    }

private slots:
    void initTestCase()
    {
        VideoPlayer::setHeadlessByDefault(true);
        Preferences::instance().setFilePath(m_dir.filePath("prefs.ini"));
        QVERIFY(m_stall.open());
        g_stallPort = m_stall.port();
        m_catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(server().ensureMedia());
        // Long enough for ten-second steps in both directions; served from the
        // catalogue's media folder like the demo stream.
        const QString longClip = m_catalogue->dataDir.filePath("media/long.mp4");
        QCOMPARE(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              "testsrc=size=160x90:rate=5:duration=40", "-c:v", "libx264", "-preset",
                                              "ultrafast", "-g", "5", "-pix_fmt", "yuv420p", longClip}),
                 0);
        m_longClip = server().baseUrl().toString() + "/media/long.mp4";

        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = openNavigationWindow(*m_engine, m_dir, 1600, 900);
        QVERIFY(m_window);
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void init()
    {
        server().clearFaults();
        server().clearRequestLog();
        WatchHistory::clear();
    }

    // Leaving the screen lets go of every player: nothing plays on.
    void cleanup()
    {
        while (depth() > 1)
            QMetaObject::invokeMethod(navigation(), "close");
        QTRY_COMPARE(MpvCore::liveCount(), 0);
    }

    void loadingView()
    {
        server().setDelay("detail", 300);
        openPlayer(detailWith({deadEpisodes(1)}));
        QQuickItem *loading = item("loadingView");
        QVERIFY(loading->isVisible());
        QCOMPARE(textOf(item("loadingText")), QString("正在加载视频..."));
        QCOMPARE(textOf(item("shortcutTips")),
                 QString("遥控器快捷键：\nOK键：播放/暂停\n方向下：选中进度条\n方向左：返回侧边栏"));
        QVERIFY(!item("playerBackButton")->isVisible());
        QVERIFY(!item("progressPanel")->isVisible());
        QVERIFY(!focusedTile());

        QTRY_VERIFY(!state()->isLoading());
        QVERIFY(!loading->isVisible());
        QVERIFY(item("playerBackButton")->isVisible());
    }

    // A stream that stalls without an error may still come: the spinner and an
    // empty panel at 00:00 / 00:00 stay, no failure is shown.
    void panelWhileInitialising()
    {
        QVERIFY(openLoaded(detailWith({deadEpisodes(1)})));
        QSignalSpy failed(state()->player(), &VideoPlayer::initializationFailed);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(item("progressPanel")->isVisible());
            QVERIFY(item("playerSpinner")->isVisible());
            QVERIFY(!item("playFailedView")->isVisible());
            QCOMPARE(textOf(item("positionText")), QString("00:00"));
            QCOMPARE(textOf(item("durationText")), QString("00:00"));
            QCOMPARE(item("progressFill")->width(), 0.0);
            if (round == 0)
                QTest::qWait(1500);
        }
        QCOMPARE(failed.count(), 0);
        QVERIFY(!state()->playerReady());
    }

    // A stream the player reports it cannot open (here a 404): a centred white
    // message with the episode's name replaces the spinner and the panel; the
    // back button and the side panel stay, and the next episode plays.
    void failedStreamShowsMessage()
    {
        const QString missing = server().baseUrl().toString() + "/media/missing.m3u8";
        QVERIFY(openLoaded(detailWith({{"第一集$" + missing, "第二集$" + m_longClip}})));
        QTRY_VERIFY_WITH_TIMEOUT(item("playFailedView")->isVisible(), 15000);
        QCOMPARE(textOf(item("playFailedText")), QString("视频加载失败"));
        QCOMPARE(textOf(item("playFailedEpisode")), QString("第一集"));
        QCOMPARE(item("playFailedText")->property("color").value<QColor>(), QColor("white"));
        QQuickItem *area = item("playerArea");
        const QPointF centre = item("playFailedView")->mapToItem(area, item("playFailedView")->boundingRect().center());
        QVERIFY(qAbs(centre.x() - area->width() / 2) < 1 && qAbs(centre.y() - area->height() / 2) < 1);
        QVERIFY(!item("playerSpinner")->isVisible());
        QVERIFY(!item("progressPanel")->isVisible());
        QVERIFY(item("playerBackButton")->isVisible());
        QVERIFY(item("sidePanel")->isVisible());
        QVERIFY(WatchHistory::read().isEmpty());

        state()->playEpisode(1);
        QVERIFY(!item("playFailedView")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(state()->playerReady(), 10000);
        QVERIFY(!item("playFailedView")->isVisible());
    }

    void previousAndNext_data()
    {
        QTest::addColumn<int>("episodes");
        QTest::addColumn<int>("episode");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<bool>("nextEnabled");
        QTest::newRow("one episode") << 1 << 0 << false << true << true;
        QTest::newRow("first of three") << 3 << 0 << true << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true << true;
        QTest::newRow("last of three") << 3 << 2 << true << true << false;
    }

    void previousAndNext()
    {
        QFETCH(int, episodes);
        QFETCH(int, episode);
        QFETCH(bool, shown);
        QFETCH(bool, previousEnabled);
        QFETCH(bool, nextEnabled);
        QVERIFY(openLoaded(detailWith({deadEpisodes(episodes)}), 0, episode));
        QCOMPARE(state()->episodeIndex(), episode);
        const struct {
            const char *name;
            bool enabled;
            int step;
        } buttons[] = {{"previousButton", previousEnabled, -1}, {"nextButton", nextEnabled, 1}};
        for (const auto &button : buttons) {
            QQuickItem *control = item(button.name);
            QCOMPARE(control->isVisible(), shown);
            if (!shown)
                continue;
            QCOMPARE(control->property("isEnabled").toBool(), button.enabled);
            QCOMPARE(control->property("focusScale").toReal(), button.enabled ? 1.2 : 1.0);
            const QColor icon = findItem(control, "icon")->property("color").value<QColor>();
            QCOMPARE(qRound(icon.alphaF() * 100), button.enabled ? 100 : 24);
        }
        if (!shown)
            return;
        // Activated: an enabled one plays its neighbour; a dimmed one does nothing.
        item("previousButton")->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->episodeIndex(), previousEnabled ? episode - 1 : episode);
        const int now = state()->episodeIndex();
        item("nextButton")->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->episodeIndex(), now < episodes - 1 ? now + 1 : now);
    }

    // Left and Right on the bar seek ten seconds from the position it shows;
    // a repeat before the redraw aims at the same place.
    void barSeeks_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<QList<int>>("keys"); // negative: an auto-repeat of that key
        QTest::addColumn<double>("to");
        QTest::newRow("right") << 12.0 << QList<int>{Qt::Key_Right} << 22.0;
        QTest::newRow("left") << 22.0 << QList<int>{Qt::Key_Left} << 12.0;
        QTest::newRow("left below zero") << 4.0 << QList<int>{Qt::Key_Left} << 0.0;
        QTest::newRow("held right") << 12.0 << QList<int>{Qt::Key_Right, -Qt::Key_Right, -Qt::Key_Right} << 22.0;
    }

    void barSeeks()
    {
        QFETCH(double, from);
        QFETCH(QList<int>, keys);
        QFETCH(double, to);
        QVERIFY(pausedAt(from));
        QQuickItem *bar = item("progressBar");
        bar->forceActiveFocus();
        for (int key : keys)
            sendKey(QEvent::KeyPress, qAbs(key), key < 0);
        sendKey(QEvent::KeyRelease, qAbs(keys.last()));
        // The keys stayed on the bar: no arrow navigation happened.
        QCOMPARE(focusedTile(), bar);
        VideoPlayer *player = state()->player();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(player->position() - to) < 0.3, 10000);
        QVERIFY(!player->isPlaying());
    }

    // OK on the player area toggles play and pause; holding it toggles once.
    void selectTogglesPlayPause_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("select") << int(Qt::Key_Select);
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }

    void selectTogglesPlayPause()
    {
        QFETCH(int, key);
        // Long enough that the position resumed from an earlier row is not its end.
        QVERIFY(openLoaded(detailWith({{"片$" + m_longClip}})));
        VideoPlayer *player = state()->player();
        QTRY_VERIFY_WITH_TIMEOUT(state()->playerReady() && player->isPlaying(), 10000);
        QCOMPARE(m_window->activeFocusItem(), item("playerArea"));
        sendKey(QEvent::KeyPress, key);
        sendKey(QEvent::KeyPress, key, true);
        sendKey(QEvent::KeyRelease, key);
        QTRY_VERIFY(!player->isPlaying());
        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(depth(), 2);
    }

    // On a player where nothing is focused the keys do what the loading view's
    // hints say, whatever the window's size: Down focuses the progress bar,
    // Left the side panel's current episode, OK toggles play/pause. None of
    // them, nor OK after them, leaves the screen.
    void keyHintsComeTrue_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("target"); // the tile focused; "" for none
        for (const QSize size : {QSize(1600, 900), QSize(1280, 720), QSize(3840, 2160)}) {
            const QString at = QString("%1x%2, ").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(at + "down")) << size << int(Qt::Key_Down) << "progressBar";
            QTest::newRow(qPrintable(at + "left")) << size << int(Qt::Key_Left) << "episodeRow2";
            QTest::newRow(qPrintable(at + "ok")) << size << int(Qt::Key_Return) << "";
        }
    }

    void keyHintsComeTrue()
    {
        QFETCH(QSize, size);
        QFETCH(int, key);
        QFETCH(QString, target);
        const QSize before = m_window->size();
        m_window->resize(size);
        const auto restore = qScopeGuard([&] { m_window->resize(before); });
        QList<QString> episodes;
        for (int i = 0; i < 3; ++i)
            episodes.append(QString("第%1集$%2?e=%1").arg(i + 1).arg(m_longClip));
        QVERIFY(openLoaded(detailWith({episodes}), 0, 2));
        VideoPageState *s = state();
        QTRY_VERIFY_WITH_TIMEOUT(s->playerReady() && s->player()->isPlaying(), 10000);
        QCOMPARE(m_window->activeFocusItem(), item("playerArea"));

        QTest::keyClick(m_window, Qt::Key(key));
        QCOMPARE(depth(), 2);
        if (target.isEmpty()) {
            QTRY_VERIFY(!s->player()->isPlaying());
            QCOMPARE(m_window->activeFocusItem(), item("playerArea"));
            return;
        }
        QQuickItem *expected = item(target);
        QVERIFY(expected);
        if (QQuickItem *tile = expected->property("tile").value<QQuickItem *>())
            expected = tile;
        QCOMPARE(focusedTile(), expected);
        QVERIFY(expected->isVisible());
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(depth(), 2);
        QCOMPARE(s->episodeIndex(), 2);
    }

    // At the end of an episode (the 10-second clip) the controls come back and
    // stay, one line says it ended, the next episode does not start and, when
    // there is one, the focus waits on "next episode". OK on the player, or the
    // play/pause key, starts the episode over from 0; OK on "next" plays the next.
    void endOfEpisode_data()
    {
        QTest::addColumn<int>("episodes");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("playing"); // the episode playing after the key
        QTest::newRow("one episode, OK") << 1 << int(Qt::Key_Return) << 0;
        QTest::newRow("next waits, play/pause key") << 2 << int(Qt::Key_MediaTogglePlayPause) << 0;
        QTest::newRow("next waits, OK on it") << 2 << int(Qt::Key_Return) << 1;
    }

    void endOfEpisode()
    {
        QFETCH(int, episodes);
        QFETCH(int, key);
        QFETCH(int, playing);
        const QString clip = server().baseUrl().toString() + "/media/clip.mp4";
        QStringList list;
        for (int i = 0; i < episodes; ++i)
            list.append(QString("第%1集$%2?e=%1").arg(i + 1).arg(clip));
        QVERIFY(openLoaded(detailWith({list})));
        VideoPageState *s = state();
        QTRY_VERIFY_WITH_TIMEOUT(s->playerReady() && s->player()->isPlaying(), 10000);
        QVERIFY(!item("episodeEndedText")->isVisible());
        // A short hide delay: the controls must stay at the end all the same.
        s->setHideDelayMs(100);
        s->player()->seek(s->player()->duration() - 0.5);
        QTRY_VERIFY_WITH_TIMEOUT(s->episodeEnded(), 10000);
        QVERIFY(item("episodeEndedText")->isVisible());
        QCOMPARE(textOf(item("episodeEndedText")), QString("本集已播完"));
        QTest::qWait(400);
        QVERIFY(s->showControls());
        QCOMPARE(item("playerControls")->opacity(), 1.0);
        QCOMPARE(s->episodeIndex(), 0);
        if (episodes > 1)
            QCOMPARE(focusedTile(), item("nextButton"));
        else
            QCOMPARE(m_window->activeFocusItem(), item("playerArea"));

        sendKey(QEvent::KeyPress, key);
        sendKey(QEvent::KeyRelease, key);
        QCOMPARE(depth(), 2);
        QCOMPARE(s->episodeIndex(), playing);
        QTRY_VERIFY_WITH_TIMEOUT(s->playerReady() && s->player()->isPlaying(), 10000);
        QVERIFY(!s->episodeEnded());
        QVERIFY2(s->player()->position() < 3, qPrintable(QString::number(s->player()->position())));
        QVERIFY(!item("episodeEndedText")->isVisible());
        // Playing again, the controls hide as usual.
        QTRY_VERIFY(!s->showControls());
    }

    // The demo's two-track title, playing.
    bool twoTrackTitlePlaying()
    {
        QMetaObject::invokeMethod(navigation(), "openPlayer",
                                  Q_ARG(QVariant, QString::number(SampleCatalogue::kTwoTrackTitleId)),
                                  Q_ARG(QVariant, 0), Q_ARG(QVariant, 0));
        return QTest::qWaitFor([&] { return state()->playerReady() && state()->player()->isPlaying(); }, 10000);
    }

    void keyClick(int key)
    {
        sendKey(QEvent::KeyPress, key);
        sendKey(QEvent::KeyRelease, key);
    }

    // The option row by remote: Down from the last episode reaches it, OK opens
    // a list on the entry that applies, Up and Down move in it and never out,
    // OK applies and closes it, Back closes it and not the player; the focus
    // goes back to the tile each time. The track tiles show for this stream.
    void optionListByRemote()
    {
        PlayerOptions::resetSession();
        const auto normalAgain = qScopeGuard([] { PlayerOptions::resetSession(); });
        QVERIFY(twoTrackTitlePlaying());
        QTRY_VERIFY(item("audioTile")->isVisible() && item("subtitleTile")->isVisible());
        QVERIFY(!item("speedText")->isVisible());

        keyClick(Qt::Key_Left);
        for (int i = 0; i < SampleCatalogue::kTwoTrackEpisodes; ++i)
            keyClick(Qt::Key_Down);
        QVERIFY(focusedTile());
        QCOMPARE(focusedTile()->parentItem(), item("speedTile")->parentItem());
        item("speedTile")->forceActiveFocus();
        QCOMPARE(textOf(item("optionCaption")), QString("倍速"));

        keyClick(Qt::Key_Return);
        QVERIFY(item("optionList")->isVisible());
        QCOMPARE(textOf(item("optionListTitle")), QString("倍速"));
        QCOMPARE(focusedTile(), item("optionEntry2")); // 1.0×
        for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
            keyClick(key);
        QCOMPARE(focusedTile(), item("optionEntry4"));
        keyClick(Qt::Key_Right); // nothing to adjust here, and the focus stays
        QCOMPARE(focusedTile(), item("optionEntry4"));
        keyClick(Qt::Key_Return);
        QVERIFY(!item("optionList")->isVisible());
        QCOMPARE(focusedTile(), item("speedTile"));
        QTRY_COMPARE(state()->player()->mpvProperty("speed"), QString("1.500000"));
        QVERIFY(item("speedText")->isVisible());
        QCOMPARE(textOf(item("speedText")), QString("1.5×"));

        keyClick(Qt::Key_Return);
        QVERIFY(item("optionList")->isVisible());
        keyClick(Qt::Key_Escape);
        QCOMPARE(depth(), 2);
        QVERIFY(!item("optionList")->isVisible());
        QCOMPARE(focusedTile(), item("speedTile"));
        QCOMPARE(state()->player()->mpvProperty("speed"), QString("1.500000"));
    }

    // With the title's ending length set, its start gives next episode the
    // focus and shows "即将跳过片尾"; the episode plays on.
    void endingFocusesNextEpisode()
    {
        const QString id = QString::number(SampleCatalogue::kTwoTrackTitleId);
        QVERIFY(SkipTimes::store(id, {0, 10}));
        const auto offAgain = qScopeGuard([id] { SkipTimes::store(id, {}); });
        QVERIFY(twoTrackTitlePlaying());
        VideoPageState *s = state();
        s->player()->seek(19.0);
        QTRY_VERIFY_WITH_TIMEOUT(s->endingNotice(), 5000);
        QCOMPARE(focusedTile(), item("nextButton"));
        QVERIFY(item("episodeEndedText")->isVisible());
        QCOMPARE(textOf(item("episodeEndedText")), QString("即将跳过片尾"));
        QVERIFY(s->showControls());
        QCOMPARE(s->episodeIndex(), 0);
        keyClick(Qt::Key_Return);
        QCOMPARE(s->episodeIndex(), 1);
    }

    // A remote's next and previous keys do what the dimmed or enabled buttons do.
    void mediaKeys()
    {
        QVERIFY(openLoaded(detailWith({deadEpisodes(3)}), 0, 1));
        const struct {
            Qt::Key key;
            int episode;
        } steps[] = {{Qt::Key_MediaNext, 2},
                     {Qt::Key_MediaNext, 2},
                     {Qt::Key_MediaPrevious, 1},
                     {Qt::Key_MediaPrevious, 0},
                     {Qt::Key_MediaPrevious, 0}};
        for (const auto &step : steps) {
            QTest::keyClick(m_window, step.key);
            QCOMPARE(state()->episodeIndex(), step.episode);
        }
        QCOMPARE(depth(), 2);
    }

    // Five sources: the player labels, the current chip and episode row
    // marked, a chip starting its source at the first episode.
    void sidePanel()
    {
        QList<QStringList> sources;
        for (int i = 0; i < 5; ++i)
            sources.append(deadEpisodes(4, QString::number(i)));
        QVERIFY(openLoaded(detailWith(sources), 2, 3));
        QCOMPARE(textOf(item("sideTitle")), QString("测试片"));
        QCOMPARE(textOf(item("sideInfo")), QString("HD · 2023"));
        QStringList labels;
        for (int i = 0; i < 5; ++i) {
            QQuickItem *chip = item(QString("sourceChip%1").arg(i));
            QVERIFY2(chip, qPrintable(QString("chip %1 missing").arg(i)));
            labels.append(textOf(findItem(chip, "label")));
        }
        QCOMPARE(labels, QStringList({"主线路", "线路二", "线路三", "线路四", "线路5"}));

        auto marked = [this](const QString &prefix, int count) {
            QList<int> current;
            for (int i = 0; i < count; ++i) {
                if (item(prefix + QString::number(i))->property("current").toBool())
                    current.append(i);
            }
            return current;
        };
        QCOMPARE(marked("sourceChip", 5), QList<int>{2});
        QCOMPARE(marked("episodeRow", 4), QList<int>{3});

        item("sourceChip1")->property("tile").value<QQuickItem *>()->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->sourceIndex(), 1);
        QCOMPARE(state()->episodeIndex(), 0);
        QCOMPARE(marked("sourceChip", 5), QList<int>{1});
        QCOMPARE(marked("episodeRow", 4), QList<int>{0});

        item("episodeRow2")->property("tile").value<QQuickItem *>()->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->episodeIndex(), 2);
        QCOMPARE(marked("episodeRow", 4), QList<int>{2});
        QVERIFY(findItem(item("episodeRow2"), "name")->property("font").value<QFont>().bold());
    }

    // The playing episode is in the list's view when the screen opens, far down
    // a long list too, and stays there once the panel above the list has its
    // final height.
    void playingEpisodeInView()
    {
        QVERIFY(openLoaded(detailWith({deadEpisodes(40, "0")}), 0, 30));
        QQuickItem *list = item("episodeList");
        QVERIFY(list);
        const auto rowInView = [&] {
            QQuickItem *row = item("episodeRow30");
            if (!row || !row->isVisible())
                return false;
            const QRectF inList = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
            return inList.top() >= 0 && inList.bottom() <= list->height() + 0.5;
        };
        QTRY_VERIFY(rowInView());
        QTest::qWait(300);
        QVERIFY(rowInView());
    }

    // Full-screen hides the side panel; the back button and the system back
    // request leave full-screen before they leave the screen.
    void fullScreen_data()
    {
        QTest::addColumn<bool>("systemBack");
        QTest::newRow("back button") << false;
        QTest::newRow("system back") << true;
    }

    void fullScreen()
    {
        QFETCH(bool, systemBack);
        QVERIFY(openLoaded(detailWith({deadEpisodes(2)})));
        QQuickItem *toggle = item("fullScreenButton");
        QQuickItem *area = item("playerArea");
        toggle->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(state()->isFullScreen());
        QVERIFY(!item("sidePanel")->isVisible());
        QCOMPARE(area->x(), 0.0);
        QCOMPARE(area->width(), 1600.0);
        QCOMPARE(textOf(findItem(toggle, "icon")), QString("fullscreen_exit"));

        auto back = [&] {
            if (systemBack) {
                QTest::keyClick(m_window, Qt::Key_Escape);
            } else {
                item("playerBackButton")->forceActiveFocus();
                QTest::keyClick(m_window, Qt::Key_Return);
            }
        };
        back();
        QCOMPARE(depth(), 2);
        QVERIFY(!state()->isFullScreen());
        QVERIFY(item("sidePanel")->isVisible());
        QCOMPARE(area->x(), 200.0);
        QCOMPARE(textOf(findItem(toggle, "icon")), QString("fullscreen"));
        back();
        QCOMPARE(depth(), 1);
    }

    void sideBackArrowLeaves()
    {
        QVERIFY(openLoaded(detailWith({deadEpisodes(1)})));
        item("sideBackButton")->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Select);
        QCOMPARE(depth(), 1);
    }

    // Without keys the controls fade out, yet stay reachable and take no
    // clicks; any key on the player area brings them back.
    void controlsFadeAndReturn_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("arrow") << int(Qt::Key_Down);
        QTest::newRow("ok") << int(Qt::Key_Select);
    }

    void controlsFadeAndReturn()
    {
        QFETCH(int, key);
        QVERIFY(openLoaded(detailWith({deadEpisodes(2)})));
        QCOMPARE(state()->hideDelayMs(), 3000);
        // Shortened for the fade-out only; the key below restarts the real delay.
        state()->setHideDelayMs(100);
        state()->resetHideTimer();
        QQuickItem *controls = item("playerControls");
        QTRY_VERIFY(!state()->showControls());
        QTRY_COMPARE(controls->opacity(), 0.0);
        QQuickItem *bar = item("progressBar");
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->property("clickable").toBool());
        QVERIFY(SpatialNavigator::tilesUnder(top()).contains(bar));

        QCOMPARE(m_window->activeFocusItem(), item("playerArea"));
        state()->setHideDelayMs(3000);
        QTest::keyClick(m_window, Qt::Key(key));
        QVERIFY(state()->showControls());
        QVERIFY(bar->property("clickable").toBool());
        QTRY_COMPARE(controls->opacity(), 1.0);
    }

    // The strip comes only with a notice; a row that fits stands still, a
    // longer one moves 2 px a tick and starts over at its end.
    void ticker_data()
    {
        QTest::addColumn<QJsonValue>("notice");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("empty") << QJsonValue("") << false << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << false;
        QTest::newRow("fits") << QJsonValue("短通知") << true << false;
        QTest::newRow("long") << QJsonValue(QString("很长的公告").repeated(30)) << true << true;
    }

    void ticker()
    {
        QFETCH(QJsonValue, notice);
        QFETCH(bool, shown);
        QFETCH(bool, scrolls);
        server().setOverride("config", 200, configWith(notice));
        QVERIFY(openLoaded(detailWith({deadEpisodes(1)})));
        QQuickItem *strip = item("marquee");
        if (!shown) {
            QTRY_COMPARE(server().requestCount("config"), 1);
            QVERIFY(!strip->property("active").toBool() || !strip->property("item").value<QObject *>());
            return;
        }
        QTRY_VERIFY(strip->property("item").value<QObject *>());
        QQuickItem *line = item("marqueeText");
        QCOMPARE(line->height(), 40.0);
        QCOMPARE(strip->width(), item("playerArea")->width());
        auto *lineState = line->findChild<MarqueeTextState *>();
        QVERIFY(lineState);
        QTRY_VERIFY(lineState->scrolling());
        const qreal max = line->property("contentWidth").toReal() - line->width();
        QCOMPARE(max > 0, scrolls);

        // Ticks driven by hand, with no event loop in between for a real one.
        const qreal before = line->property("contentX").toReal();
        lineState->step();
        QCOMPARE(line->property("contentX").toReal(), scrolls ? before + 2 : 0.0);
        if (scrolls) {
            lineState->setOffset(max - 1);
            lineState->step();
            QCOMPARE(line->property("contentX").toReal(), 0.0);
        }
    }

    // A control that faded out ignores OK: the first press only brings the
    // controls back, the next one activates.
    void hiddenControlIgnoresOk()
    {
        QVERIFY(openLoaded(detailWith({deadEpisodes(3)})));
        QQuickItem *next = item("nextButton");
        next->forceActiveFocus();
        state()->setHideDelayMs(100);
        state()->resetHideTimer();
        QTRY_VERIFY(!state()->showControls());
        state()->setHideDelayMs(3000);

        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->episodeIndex(), 0);
        QVERIFY(state()->showControls());
        QCOMPARE(m_window->activeFocusItem(), next);

        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->episodeIndex(), 1);
    }

    // "Next" onto a web episode takes the progress panel away: the focus
    // leaves its hidden button for a tile on screen, and OK cannot skip on.
    void focusLeavesTheHiddenPanel()
    {
        const QString page = server().baseUrl().toString() + "/web/episode1.html";
        QVERIFY(openLoaded(detailWith({{deadEpisodes(1).first(), "网页$" + page, deadEpisodes(3).last()}})));
        QQuickItem *next = item("nextButton");
        next->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->episodeIndex(), 1);
        QVERIFY(!item("progressPanel")->isVisible());

        QTRY_VERIFY(focusedTile() && focusedTile() != next);
        QVERIFY(focusedTile()->isVisible());
        QCOMPARE(state()->episodeIndex(), 1);
    }

    // A web episode: the page view instead of the picture, no progress panel,
    // and OK on the area is swallowed.
    void webEpisode()
    {
        const QString page = server().baseUrl().toString() + "/web/episode1.html";
        QVERIFY(openLoaded(detailWith({{"网页$" + page}})));
        QVERIFY(!state()->useVideoPlayer());
        QQuickItem *web = item("webView");
        QVERIFY(web->property("active").toBool());
        QTRY_VERIFY(web->property("item").value<QObject *>());
        QCOMPARE(web->property("item").value<QObject *>()->property("url").toUrl(), QUrl(page));
        QVERIFY(!item("progressPanel")->isVisible());
        QVERIFY(!item("playerSpinner")->isVisible());
        QVERIFY(item("playerBackButton")->isVisible());
        QTest::keyClick(m_window, Qt::Key_Select);
        QCOMPARE(depth(), 2);
    }
};

int main(int argc, char *argv[])
{
    // The web episode's view needs this before the application object.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TestVideoPageView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_video_page_view.moc"
