// Takes screenshots of the detail screen and the player screen, each pushed on
// the real navigation stack in a 1920x1080 window, against the demo catalogue
// served in-process from loopback. Needs a display (Xvfb):
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- build/tools/screenshots/shoot_player OUT_DIR [DATA_DIR]
//
// Writes detail_one_source.png, detail_sources.png, player_loading.png,
// player_controls.png, player_controls_hidden.png, player_fullscreen.png,
// player_ticker.png, player_web.png and player_failed.png into OUT_DIR.
#include "catalogue_server.h"
#include "common/api.h"
#include "platform/image_cache.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "platform/software_rendering.h"
#include "sample_catalogue.h"
#include "video_page_state.h"
#include "video_player.h"
#include "detail_page_state.h"
#include "app/qml_modules.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdio>

namespace {

QQuickWindow *g_window = nullptr;
QString g_outDir;

QQuickItem *navigation()
{
    return g_window->findChild<QQuickItem *>("navigation");
}
QQuickItem *top()
{
    return navigation()->property("currentItem").value<QQuickItem *>();
}

QQuickItem *open(const char *screen, const QVariantMap &properties)
{
    QMetaObject::invokeMethod(navigation(), "open", Q_ARG(QVariant, QUrl(QString("qrc:/Solvanto/%1").arg(screen))),
                              Q_ARG(QVariant, properties));
    return top();
}

void closeTop()
{
    QMetaObject::invokeMethod(navigation(), "close");
}

bool shoot(const QString &name)
{
    // What the X server shows: the software renderer's own grab paints only the
    // parts of the scene that changed since the last frame, and neither grab
    // holds a web page, which is a window of another process.
    const QImage image = g_window->screen()->grabWindow(g_window->winId()).toImage();
    const QString path = QDir(g_outDir).filePath(name + ".png");
    const bool ok = image.save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), image.width(), image.height());
    std::fflush(stdout);
    return ok;
}

bool waitFor(const std::function<bool()> &condition, int ms, const char *what)
{
    if (QTest::qWaitFor(condition, ms))
        return true;
    std::printf("timed out waiting for %s\n", what);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawn as the app draws on this machine (OpenGL, or software without a GPU).
    SoftwareRendering::chooseSceneGraph();
    PlatformServices::registerAll(PlatformServices::defaultServices());
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    g_outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(g_outDir);
    QTemporaryDir tempData;
    const QString dataDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tempData.path();
    QTemporaryDir prefsDir;
    Preferences::instance().setFilePath(prefsDir.filePath("prefs.ini"));

    CatalogueServer server(dataDir);
    if (!server.listen() || !server.ensureMedia())
        return 1;
    Api::setBaseUrl(server.baseUrl());

    // A title with exactly one play source.
    int oneSourceId = 0;
    const SampleCatalogue catalogue(QDate::currentDate().year());
    for (const SampleTitle &title : catalogue.titles()) {
        if (title.sources.size() == 1) {
            oneSourceId = title.id;
            break;
        }
    }

    QTemporaryDir startDir;
    QFile start(startDir.filePath("Start.qml"));
    if (!start.open(QIODevice::WriteOnly))
        return 1;
    start.write("import QtQuick\nItem {}\n");
    start.close();

    QQmlApplicationEngine engine;
    ImageCache imageCache;
    engine.setNetworkAccessManagerFactory(&imageCache);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData("import QtQuick\nimport QtQuick.Controls\nimport Solvanto.Core\nimport Solvanto\n"
                    "ApplicationWindow { width: 1920; height: 1080; visible: true; color: Theme.background\n"
                    "  font.family: Theme.fontFamily\n"
                    "  Navigation { objectName: \"navigation\"; anchors.fill: parent; initialScreen: \""
                    + QUrl::fromLocalFile(start.fileName()).toString().toUtf8() + "\" } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    g_window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    g_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(g_window))
        return 1;

    // Detail screen: one source (no tabs), then five sources with the second tab focused.
    for (const auto &[id, name] : {std::pair{oneSourceId, "detail_one_source"},
                                   std::pair{int(SampleCatalogue::kFiveSourcesTitleId), "detail_sources"}}) {
        QQuickItem *page = open("Detail/DetailPage.qml", {{"titleId", QString::number(id)}});
        auto *detail = page->findChild<DetailPageState *>();
        waitFor([&] { return !detail->isLoading(); }, 10000, "the detail record");
        if (QString(name) == "detail_sources") {
            QTest::keyClick(g_window, Qt::Key_Down); // first tile
            QTest::keyClick(g_window, Qt::Key_Right);
            QTest::keyClick(g_window, Qt::Key_Up);
            QTest::keyClick(g_window, Qt::Key_Up);
        }
        QTest::qWait(1500); // posters
        shoot(name);
        closeTop();
    }

    // Player: the loading view while the record is slow to come.
    server.setDelay("detail", 4000);
    QQuickItem *player = open(
        "video_page/VideoPage.qml",
        {{"titleId", QString::number(SampleCatalogue::kWebSourceTitleId)}, {"sourceIndex", 0}, {"episodeIndex", 1}});
    QTest::qWait(800);
    shoot("player_loading");
    auto *state = player->findChild<VideoPageState *>();
    server.setDelay("detail", 0);

    // HLS playing, controls shown.
    waitFor([&] { return state->playerReady() && state->player()->position() > 1.5; }, 15000, "playback");
    state->resetHideTimer();
    QTest::qWait(400);
    shoot("player_controls");
    // No key for 3 s: the controls fade out.
    waitFor([&] { return !state->showControls(); }, 5000, "the controls to hide");
    QTest::qWait(500);
    shoot("player_controls_hidden");
    // Full-screen, from the panel's toggle (controls shown again).
    state->toggleFullScreen();
    QTest::qWait(500);
    shoot("player_fullscreen");
    state->toggleFullScreen();
    // The ticker after a few seconds of scrolling.
    QTest::qWait(3000);
    shoot("player_ticker");
    closeTop();

    // A web-played episode.
    player = open(
        "video_page/VideoPage.qml",
        {{"titleId", QString::number(SampleCatalogue::kWebSourceTitleId)}, {"sourceIndex", 1}, {"episodeIndex", 0}});
    state = player->findChild<VideoPageState *>();
    waitFor([&] { return !state->isLoading() && !state->webUrl().isEmpty(); }, 10000, "the web episode");
    QTest::qWait(4000);
    shoot("player_web");
    closeTop();

    // An episode whose stream cannot be opened (a 404): the failure message.
    server.setOverride("detail", 200,
                       "{\"list\":[{\"vod_id\":77,\"vod_name\":\"测试片\",\"vod_remarks\":\"HD\",\"vod_year\":\"2023\","
                       "\"vod_play_from\":\"m3u8\",\"vod_play_url\":\"第01集$"
                           + server.baseUrl().toString().toUtf8() + "/media/missing.m3u8#第02集$"
                           + server.baseUrl().toString().toUtf8() + "/media/hls/index.m3u8\"}]}");
    player = open("Player/VideoPage.qml", {{"titleId", "77"}, {"sourceIndex", 0}, {"episodeIndex", 0}});
    state = player->findChild<VideoPageState *>();
    waitFor([&] { return state->playFailed(); }, 15000, "the failure");
    QTest::qWait(500);
    shoot("player_failed");
    closeTop();
    server.clearFaults();
    QTest::qWait(200);
    return 0;
}
