#pragma once

#include <QString>
#include <optional>

// A start-up setting given in up to three places, the first one given winning:
// the command line, an environment variable (empty counts as not set) and a
// key in the preferences file (empty counts as not set).
struct GivenSetting {
    QString value;
    QString source; // as named in an error: "--scale", "the environment variable …", "the key … in …"
};

std::optional<GivenSetting> firstGivenSetting(const std::optional<QString> &commandLine, const char *option,
                                              const std::optional<QString> &environment, const char *variable,
                                              const std::optional<QString> &preferences, const char *key,
                                              const QString &preferencesFile);

// A value as it may be shown in a one-line message: control characters become \xNN.
QString oneLine(const QString &value);
