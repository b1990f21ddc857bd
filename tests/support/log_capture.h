/*
 * Routes debug log lines into a list that tests query by how a line starts.
 */
#pragma once

#include "common/debug_log.h"

#include <QStringList>

// Collects the debug log while it lives.
class LogCapture {
public:
    LogCapture()
    {
        setDebugLogSink([this](const QString &line) { m_lines.append(line); });
    }
    ~LogCapture() { setDebugLogSink({}); }
    // The sink captures this object's address, so a copy would receive no lines, yet its
    // destructor would still reset the sink.
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    int count(const QString &prefix) const
    {
        int matches = 0;
        for (const QString &line : m_lines)
            matches += line.startsWith(prefix) ? 1 : 0;
        return matches;
    }
    // Matches line beginnings only, as count() does; text further in is missed.
    bool contains(const QString &prefix) const { return count(prefix) > 0; }

private:
    QStringList m_lines;
};
