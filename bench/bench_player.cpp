// The player, measured against the demo catalogue on loopback. Run under Xvfb
// (the memory figures need a real window for the picture and the web page):
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- build/bench/bench_player
//
// EpisodeToFirstFrame: VideoPageState::playEpisode on the local HLS stream until
//   the first decoded frame (libmpv's playback-restart, which makes the player
//   ready), headless like the command-line run it is compared with.
// MpvCommandLineFirstFrame: `mpv --vo=null --ao=null --frames=1 URL` on the same
//   stream, process start to exit. Both medians and their ratio are printed last.
// HistoryWritesWhilePlaying: process CPU time over two equal windows of one
//   playback, before the 6th second (no writes) and after it (a progress key and
//   a 50-entry watch history kept current); the difference is the writes' share
//   of a core. file_rewrites_per_min counts the preferences file being replaced
//   on disk (each rewrite is a new file renamed over the old one, so a new inode)
//   during the writing window, scaled to a minute of playback.
// ResidentMemory: the process's resident memory (plus its helper processes) with
//   the player screen playing HLS in a window, then showing a web episode.
#include "catalogue_server.h"
#include "common/api.h"
#include "common/debug_log.h"
#include "common/watch_history.h"
#include "platform/preferences.h"
#include "platform/software_rendering.h"
#include "video_page_state.h"
#include "video_player.h"
#include "app/qml_modules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

CatalogueServer *g_server = nullptr;
QString g_hls;
// The title whose first source plays the HLS stream and whose second plays web pages.
const QString kTitle = QStringLiteral("1002");
std::vector<double> g_inProcess, g_commandLine;

// Runs the event loop until `done` holds (checked on every `signal` and every 10 ms).
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Waits for the page's player to be ready without polling delay.
bool waitReady(VideoPageState &page, int timeoutMs = 15000)
{
    if (page.playerReady())
        return true;
    QEventLoop loop;
    QObject::connect(&page, &VideoPageState::playerReadyChanged, &loop, [&] {
        if (page.playerReady())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return page.playerReady();
}

// The inode of the preferences file: it changes with every atomic rewrite.
quint64 preferencesInode()
{
    struct stat info { };
    const QByteArray path = QFile::encodeName(Preferences::instance().filePath());
    return ::stat(path.constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void EpisodeToFirstFrame(benchmark::State &state)
{
    VideoPlayer::setHeadlessByDefault(true);
    VideoPageState page;
    page.setTitleId(kTitle);
    page.start(0, 0);
    if (!waitReady(page)) {
        state.SkipWithError("the first episode did not start");
        return;
    }
    int episode = 0;
    for (auto _ : state) {
        episode = episode == 1 ? 2 : 1;
        QElapsedTimer clock;
        clock.start();
        page.playEpisode(episode);
        if (!waitReady(page)) {
            state.SkipWithError("the episode did not start");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        g_inProcess.push_back(seconds);
    }
    page.disposePlayer();
}
BENCHMARK(EpisodeToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void MpvCommandLineFirstFrame(benchmark::State &state)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        state.SkipWithError("no mpv command (scripts/install-deps installs it)");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        // The catalogue server answers on this thread: wait in the event loop.
        process.start(mpv, {"--vo=null", "--ao=null", "--frames=1", g_hls});
        loop.exec();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (process.state() != QProcess::NotRunning || process.exitCode() != 0) {
            state.SkipWithError("mpv did not play the stream");
            return;
        }
        state.SetIterationTime(seconds);
        g_commandLine.push_back(seconds);
    }
}
BENCHMARK(MpvCommandLineFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void HistoryWritesWhilePlaying(benchmark::State &state)
{
    VideoPlayer::setHeadlessByDefault(true);
    // 49 other titles: every save rewrites a full history of 50 entries.
    WatchHistory::clear();
    for (int i = 0; i < 49; ++i) {
        WatchHistory::Snapshot other;
        other.record = QJsonObject{{"vod_id", 5000 + i},
                                   {"vod_name", QStringLiteral("其他影片%1").arg(i)},
                                   {"vod_pic", "http://127.0.0.1/p.png"},
                                   {"vod_remarks", "HD"}};
        other.titleId = QString::number(5000 + i);
        other.positionSeconds = 100;
        other.durationSeconds = 2400;
        other.episodeName = QStringLiteral("第01集");
        other.timeMs = 1700000000000 + i;
        WatchHistory::save(other);
    }
    const QString key = WatchHistory::progressKey(kTitle, 0, 0);
    double quiet = 0, writing = 0, window = 0, saves = 0, rewrites = 0;
    for (auto _ : state) {
        Preferences::instance().remove(key); // start from 0, not from a resumed position
        VideoPageState page;
        page.setTitleId(kTitle);
        page.start(0, 0);
        if (!waitReady(page)) {
            state.SkipWithError("the stream did not start");
            return;
        }
        VideoPlayer *player = page.player();
        int notifications = 0;
        bool counting = false;
        QObject::connect(player, &VideoPlayer::changed, [&] {
            if (counting && std::floor(player->position()) > 5)
                ++notifications;
        });
        // Polled every 10 ms while waiting, well below the 100 ms between notifications.
        quint64 inode = preferencesInode();
        int fileRewrites = 0;
        auto at = [&](double seconds) {
            return runUntil(
                [&] {
                const quint64 now = preferencesInode();
                if (now != inode) {
                    inode = now;
                    if (counting)
                        ++fileRewrites;
                }
                return player->position() >= seconds;
                },
                20000);
        };
        // Two windows of 3.6 s: 0.5 s to 4.1 s (nothing written), 6.0 s to 9.6 s (writes).
        if (!at(0.5)) {
            state.SkipWithError("no playback");
            return;
        }
        double cpu = processCpuSeconds();
        at(4.1);
        const double cpuQuiet = processCpuSeconds() - cpu;
        if (!at(6.0)) {
            state.SkipWithError("no playback past 6 s");
            return;
        }
        counting = true;
        cpu = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        at(9.6);
        const double cpuWriting = processCpuSeconds() - cpu;
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        counting = false;
        page.disposePlayer();
        state.SetIterationTime(seconds);
        quiet += cpuQuiet;
        writing += cpuWriting;
        window += seconds;
        saves += notifications;
        rewrites += fileRewrites;
    }
    state.counters["core_share_quiet"] = quiet / window;
    state.counters["core_share_writing"] = writing / window;
    state.counters["core_share_of_writes"] = (writing - quiet) / window;
    state.counters["notifications_per_s"] = saves / window;
    state.counters["file_rewrites_per_min"] = rewrites / window * 60;
}
BENCHMARK(HistoryWritesWhilePlaying)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Resident memory of a process and all its descendants, in MB.
double residentMb(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double descendantsMb(pid_t parent)
{
    double total = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (comm) state ppid ...: the comm may hold spaces, so read after the last ')'.
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toInt() == parent)
            total += residentMb(pid) + descendantsMb(pid);
    }
    return total;
}

void ResidentMemory(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    VideoPlayer::setHeadlessByDefault(false);
    QTemporaryDir dir;
    QFile start(dir.filePath("Start.qml"));
    start.open(QIODevice::WriteOnly);
    start.write("import QtQuick\nItem {}\n");
    start.close();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData("import QtQuick\nimport Solvanto\n"
                    "Window { width: 1920; height: 1080; visible: true; color: \"black\"\n"
                    "  Navigation { objectName: \"navigation\"; anchors.fill: parent; initialScreen: \""
                    + QUrl::fromLocalFile(start.fileName()).toString().toUtf8() + "\" } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    auto *navigation = window->findChild<QQuickItem *>("navigation");
    auto open = [&](int source) -> VideoPageState * {
        const QVariant url = QUrl("qrc:/Solvanto/Player/VideoPage.qml");
        const QVariant properties = QVariantMap{{"titleId", kTitle}, {"sourceIndex", source}, {"episodeIndex", 0}};
        QMetaObject::invokeMethod(navigation, "open", Q_ARG(QVariant, url), Q_ARG(QVariant, properties));
        auto *top = navigation->property("currentItem").value<QQuickItem *>();
        return top ? top->findChild<VideoPageState *>() : nullptr;
    };
    const pid_t self = getpid();
    for (auto _ : state) {
        runUntil([] { return false; }, 1000);
        state.counters["idle_MB"] = residentMb(self) + descendantsMb(self);

        VideoPageState *page = open(0);
        if (!page || !waitReady(*page)) {
            state.SkipWithError("the HLS episode did not start");
            return;
        }
        runUntil([] { return false; }, 3000);
        state.counters["hls_MB"] = residentMb(self) + descendantsMb(self);
        QMetaObject::invokeMethod(navigation, "close");

        page = open(1);
        runUntil([] { return false; }, 6000);
        state.counters["web_MB"] = residentMb(self) + descendantsMb(self);
        state.counters["web_helpers_MB"] = descendantsMb(self);
        QMetaObject::invokeMethod(navigation, "close");
        runUntil([] { return false; }, 500);
    }
    VideoPlayer::setHeadlessByDefault(true);
}
BENCHMARK(ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Drawn as the app draws on this machine (OpenGL, or software without a GPU).
    SoftwareRendering::chooseSceneGraph();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    setDebugLogSink([](const QString &) {});

    QTemporaryDir data, prefs;
    Preferences::instance().setFilePath(prefs.filePath("prefs.ini"));
    CatalogueServer server(data.path());
    if (!server.listen() || !server.ensureMedia())
        return 1;
    g_server = &server;
    Api::setBaseUrl(server.baseUrl());
    g_hls = server.baseUrl().toString() + QStringLiteral("/media/hls/index.m3u8");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!g_inProcess.empty() && !g_commandLine.empty()) {
        const double inProcess = median(g_inProcess) * 1000, commandLine = median(g_commandLine) * 1000;
        std::printf("first frame, median: episode activation %.1f ms, mpv command line %.1f ms, ratio %.2f\n",
                    inProcess, commandLine, inProcess / commandLine);
    }
    return 0;
}
