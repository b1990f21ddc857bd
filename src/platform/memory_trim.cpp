/*
 * Hands freed heap back to the system through glibc's malloc_trim once work has paused. released()
 * adds up bytes from any thread and, when the sum reaches the mark, queues soon() onto the
 * application's thread, where one single-shot timer trims and zeroes the count. Without glibc
 * nothing is trimmed.
 */
#include "memory_trim.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTrim {

namespace {
std::atomic<long long> freedSinceTrim{0};
std::atomic<int> trims{0};
} // namespace

void soon()
{
#if defined(__GLIBC__)
    static QTimer *timer = nullptr;
    if (!QCoreApplication::instance())
        return;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        // Long enough for the pictures and frames of the work just done to settle.
        timer->setInterval(3000);
        QObject::connect(timer, &QTimer::timeout, [] {
            // Zeroed before the trim, so bytes released while it runs count towards the next one.
            freedSinceTrim = 0;
            malloc_trim(0);
            ++trims;
        });
    }
    timer->start();
#endif
}

int trimsDone()
{
    return trims;
}

void released(long long bytes)
{
#if defined(__GLIBC__)
    if (bytes <= 0)
        return;
    const long long before = freedSinceTrim.fetch_add(bytes);
    // Only the call that crosses the mark posts: 7 MiB counted plus 2 schedules, the next 2 find 9
    // and return.
    if (before >= kTrimAfterFreedBytes || before + bytes < kTrimAfterFreedBytes)
        return; // below the mark, or a trim is already on its way
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { soon(); }, Qt::QueuedConnection);
#else
    Q_UNUSED(bytes);
#endif
}

void limitArenas()
{
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        return;
    const int arenas = std::max(2, QThread::idealThreadCount());
    mallopt(M_ARENA_MAX, arenas);
#endif
}

} // namespace MemoryTrim
