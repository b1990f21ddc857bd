/*
 * Picks the setting that wins and words its origin for error messages; the value is passed on
 * unchecked. oneLine makes such a value fit to print on a single line.
 */
#include "start_setting.h"

std::optional<GivenSetting> firstGivenSetting(const std::optional<QString> &commandLine, const char *option,
                                              const std::optional<QString> &environment, const char *variable,
                                              const std::optional<QString> &preferences, const char *key,
                                              const QString &preferencesFile)
{
    // No emptiness test here, unlike the two below: an empty value on the command line still wins.
    if (commandLine)
        return GivenSetting{*commandLine, QLatin1String(option)};
    if (environment && !environment->isEmpty())
        return GivenSetting{*environment, QStringLiteral("the environment variable ") + QLatin1String(variable)};
    // Both texts go into one arg() call, so a "%1" inside the file path is not replaced in turn.
    if (preferences && !preferences->isEmpty())
        return GivenSetting{*preferences, QStringLiteral("the key %1 in %2")
                                              .arg(QLatin1String(key), preferencesFile.isEmpty()
                                                                           ? QStringLiteral("the preferences file")
                                                                           : preferencesFile)};
    return std::nullopt;
}

QString oneLine(const QString &value)
{
    QString shown;
    shown.reserve(value.size());
    for (const QChar c : value) {
        // A line feed (0x0a) becomes \x0a, padded to two digits. Backslashes stay as they are, so
        // the result cannot be turned back reliably.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
