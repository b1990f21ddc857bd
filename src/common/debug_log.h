#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>

// The process's debug log, one logging category per area of the app. A line
// is written with qCInfo (what happened) or qCWarning (what failed) in its
// area's category, as the fixed English beginning plus a value:
//
//   qCWarning(lcApi).noquote() << QStringLiteral("JSON Decode Error: ") + error;
//
// The handler installed by installLogHandler() writes the app's lines to
// standard output exactly as given, one a line, flushed at once: no level, no
// time stamp, no category. QT_LOGGING_RULES picks what is written, as for any
// category: "solvanto.api=false" silences an area, "solvanto.api.info=false"
// keeps only its failures, "solvanto.api.debug=true" adds its detail lines
// (off by default). Qt's own messages keep Qt's handler and format (stderr).
Q_DECLARE_LOGGING_CATEGORY(lcApi) // solvanto.api: catalogue requests, answers and their cuts
Q_DECLARE_LOGGING_CATEGORY(lcHome) // solvanto.home: the home screen's loads
Q_DECLARE_LOGGING_CATEGORY(lcDetail) // solvanto.detail: the detail screen
Q_DECLARE_LOGGING_CATEGORY(lcPlayer) // solvanto.player: the player screen, libmpv, wake lock, web pages
Q_DECLARE_LOGGING_CATEGORY(lcSearch) // solvanto.search: the search screen
Q_DECLARE_LOGGING_CATEGORY(lcHistory) // solvanto.history: the watch history and favourites stores
Q_DECLARE_LOGGING_CATEGORY(lcUpdate) // solvanto.update: the update check
Q_DECLARE_LOGGING_CATEGORY(lcStore) // solvanto.store: the preferences file
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // solvanto.platform: start-up services

// Installs the handler that writes the app's categories to standard output and
// passes every other message on to the handler installed before it. Calling it
// again while it is installed changes nothing.
void installLogHandler();

// Tests capture the app's lines through a sink (installing the handler);
// pass an empty function to write to standard output only.
using DebugLogSink = std::function<void(const QString &line)>;
void setDebugLogSink(DebugLogSink sink);
