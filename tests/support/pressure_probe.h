#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <ctime>

// What a hostile answer costs the process while it is handled: the peak
// resident memory (VmHWM, restarted from the current resident size) and the
// longest time the interface thread was kept from its event loop, seen as the
// lateness of a short repeating timer. A late tick counts only the time the
// thread spent working in it (its CPU time): on a machine shared with other
// work, a thread that merely waited for a processor was not blocked by what it
// was doing. (A thread that waits on a lock is not seen as blocked either.)
class PressureProbe {
public:
    PressureProbe()
    {
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // VmHWM starts again from VmRSS
        m_residentAtStart = kib("VmRSS:");
        m_tick.setInterval(kTickMs);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 wallMs = m_sinceTick.restart();
            const qint64 cpuMs = threadCpuMs() - m_cpuAtTick;
            m_cpuAtTick += cpuMs;
            m_longestLateMs = qMax(m_longestLateMs, wallMs - kTickMs);
            m_longestBusyMs = qMax(m_longestBusyMs, qMin(wallMs, cpuMs) - kTickMs);
        });
        m_cpuAtTick = threadCpuMs();
        m_sinceTick.start();
        m_tick.start();
    }

    // How far the peak rose above the resident size at the start; -1 without /proc.
    qint64 peakGrowthKiB() const
    {
        const qint64 peak = kib("VmHWM:");
        return peak > 0 && m_residentAtStart > 0 ? peak - m_residentAtStart : -1;
    }
    // The longest lateness of a tick, and of it the part the thread was working.
    qint64 longestLateMs() const { return m_longestLateMs; }
    qint64 longestBusyMs() const { return m_longestBusyMs; }

    static qint64 kib(const char *field)
    {
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
        }
        return 0;
    }

private:
    static qint64 threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    static constexpr qint64 kTickMs = 20;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_residentAtStart = 0;
    qint64 m_cpuAtTick = 0;
    qint64 m_longestLateMs = 0;
    qint64 m_longestBusyMs = 0;
};
