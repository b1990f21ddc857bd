// Start-up probe: runs the app exactly as `solvanto` does and, at the first
// frame drawn after the home rows arrived, prints the wall-clock time of that
// frame and the resident memory, then quits. bench/startup.sh starts it
// several times and turns the times into start-up durations.
#include "app_main.h"
#include "home_page_state.h"
#include "app/qml_modules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>
#include <ctime>

namespace {

long long realtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void probe(QQmlApplicationEngine &engine)
{
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::fprintf(stderr, "bench_startup: no window\n");
        QCoreApplication::exit(1);
        return;
    }
    // Milestones on the way, for telling where the time goes.
    auto firstFrameNs = std::make_shared<long long>(0);
    auto rowsNs = std::make_shared<long long>(0);
    const long long loadedNs = realtimeNs();
    // The rows are set, then the next frame that reaches the screen shows them.
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [window, rowsNs] {
        if (*rowsNs)
            return;
        auto *home = window->findChild<HomePageState *>();
        if (home && !home->rows().isEmpty())
            *rowsNs = realtimeNs();
    });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [=] {
        if (!*firstFrameNs)
            *firstFrameNs = realtimeNs();
        if (!*rowsNs)
            return;
        std::printf("frame_ns=%lld rss_kb=%ld loaded_ns=%lld first_frame_ns=%lld rows_ns=%lld\n", realtimeNs(),
                    residentKb(), loadedNs, *firstFrameNs, *rowsNs);
        std::fflush(stdout);
        QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    return runApp(argc, argv, probe);
}
