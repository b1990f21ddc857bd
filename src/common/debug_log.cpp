/*
 * Sends the app's non-fatal log lines to standard output, and to a sink when one is set, and
 * passes other messages on to the handler installed before. handleMessage decides by category
 * prefix. The lock, sink and previous handler are function-local statics, built on first use, so
 * they are ready however early a line is logged.
 */
#include "debug_log.h"

#include <QMutex>
#include <atomic>
#include <cstdio>
#include <cstring>

// Debug lines are off until a rule turns them on; info and above are written.
Q_LOGGING_CATEGORY(lcApi, "solvanto.api", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHome, "solvanto.home", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDetail, "solvanto.detail", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayer, "solvanto.player", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSearch, "solvanto.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHistory, "solvanto.history", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "solvanto.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStore, "solvanto.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "solvanto.platform", QtInfoMsg)

namespace {

// Lines may come from writer threads: one line is written (and captured) whole.
QMutex &outputLock()
{
    static QMutex lock;
    return lock;
}

DebugLogSink &sink()
{
    static DebugLogSink instance;
    return instance;
}

// Atomic because handleMessage reads it without holding the output lock.
std::atomic<QtMessageHandler> &previousHandler()
{
    static std::atomic<QtMessageHandler> handler{nullptr};
    return handler;
}

bool isAppCategory(const char *category)
{
    return category && std::strncmp(category, "solvanto.", 9) == 0;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isAppCategory(context.category) && type != QtFatalMsg) {
        const QByteArray bytes = message.toUtf8();
        QMutexLocker locker(&outputLock());
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        // The sink runs with the non-recursive output lock held, so it must not log an app line or
        // set another sink.
        if (sink())
            sink()(message);
        return;
    }
    if (const QtMessageHandler previous = previousHandler().load())
        previous(type, context, message);
}

} // namespace

void installLogHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    // On a repeated call Qt returns handleMessage itself; storing that would make it pass foreign
    // messages to itself without end.
    if (previous != handleMessage)
        previousHandler().store(previous);
}

void setDebugLogSink(DebugLogSink newSink)
{
    installLogHandler();
    QMutexLocker locker(&outputLock());
    sink() = std::move(newSink);
}
