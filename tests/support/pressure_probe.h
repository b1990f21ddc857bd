#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

// What a hostile answer costs the process while it is handled: the peak
// resident memory (VmHWM, restarted from the current resident size) and the
// longest time the interface thread was kept from its event loop, seen as the
// lateness of a short repeating timer.
class PressureProbe
{
public:
    PressureProbe()
    {
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");   // VmHWM starts again from VmRSS
        m_residentAtStart = kib("VmRSS:");
        m_tick.setInterval(kTickMs);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longestLateMs = qMax(m_longestLateMs, m_sinceTick.restart() - kTickMs);
        });
        m_sinceTick.start();
        m_tick.start();
    }

    // How far the peak rose above the resident size at the start; -1 without /proc.
    qint64 peakGrowthKiB() const
    {
        const qint64 peak = kib("VmHWM:");
        return peak > 0 && m_residentAtStart > 0 ? peak - m_residentAtStart : -1;
    }
    qint64 longestLateMs() const { return m_longestLateMs; }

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
    static constexpr qint64 kTickMs = 20;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_residentAtStart = 0;
    qint64 m_longestLateMs = 0;
};
