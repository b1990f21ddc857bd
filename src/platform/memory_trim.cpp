#include "memory_trim.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTrim {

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
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
    }
    timer->start();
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
