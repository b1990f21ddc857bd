#include "debug_log.h"

#include <cstdio>

namespace {
DebugLogSink &sink()
{
    static DebugLogSink instance;
    return instance;
}
}

void debugLog(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (sink())
        sink()(line);
}

void setDebugLogSink(DebugLogSink newSink)
{
    sink() = std::move(newSink);
}
