// Writes a fixed set of log lines through the app's log handler, for the test
// of the logging categories (tst_log_areas). The first line is written before
// it waits for a line on stdin, so the test sees whether each line is flushed
// as it is written.
#include "common/debug_log.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>

Q_LOGGING_CATEGORY(lcQtProbe, "qt.probe")

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    installLogHandler();

    qCInfo(lcPlatform).nospace().noquote() << QStringLiteral("Log probe: waiting");
    char answer[16];
    if (!std::fgets(answer, sizeof answer, stdin))
        return 3;

    qCInfo(lcApi).nospace().noquote() << QStringLiteral("Requesting API: videolist");
    qCDebug(lcApi).nospace().noquote() << QStringLiteral("Answer (videolist): 2 KiB");
    qCWarning(lcApi).nospace().noquote() << QStringLiteral("Network Error (videolist): Connection refused");
    // Quotes and an ending space stay as written.
    qCWarning(lcHome).nospace().noquote() << QStringLiteral("Home Page Init Error: \"wd\" was ");
    qCInfo(lcHome).nospace().noquote() << QStringLiteral("Home Page: Initializing data...");
    qCWarning(lcPlayer).nospace().noquote()
        << QStringLiteral("Fetch Announcement Error: TypeError: data is not an object");
    qCWarning(lcQtProbe) << "a message of Qt's own";
    return 0;
}
