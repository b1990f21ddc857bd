#pragma once

#include <QString>
#include <functional>

// The process's debug log: standard output, one line per event, flushed at once.
// No level and no time stamp; callers pass the fixed English beginning plus a value.
void debugLog(const QString &line);

// Tests capture the log through a sink; pass an empty function to restore stdout only.
using DebugLogSink = std::function<void(const QString &line)>;
void setDebugLogSink(DebugLogSink sink);
