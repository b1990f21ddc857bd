#include "memory_trim.h"

#include <QCoreApplication>
#include <QTimer>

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

} // namespace MemoryTrim
