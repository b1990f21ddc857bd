#include "scale_choice.h"

#include "platform/preferences.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr double kMinFactor = 0.5;
constexpr double kMaxFactor = 3;

// The value on one line: control characters become \xNN.
QString oneLine(const QString &value)
{
    QString shown;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

std::optional<double> scaleFactorFrom(const QString &text)
{
    // Digits with one optional decimal point: no signs, exponents, "inf" or "nan".
    static const QRegularExpression plain(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double factor = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(factor) || factor < kMinFactor || factor > kMaxFactor)
        return std::nullopt;
    return factor;
}

ScaleChoice chooseScale(const ScaleSettings &settings)
{
    ScaleChoice choice;
    QString value;
    QString source;
    if (settings.commandLine) {
        value = *settings.commandLine;
        source = QStringLiteral("--scale");
    } else if (settings.environment && !settings.environment->isEmpty()) {
        value = *settings.environment;
        source = QStringLiteral("the environment variable ") + QLatin1String(kScaleEnvironmentVariable);
    } else if (settings.preferences && !settings.preferences->isEmpty()) {
        value = *settings.preferences;
        source = QStringLiteral("the key %1 in %2")
                     .arg(QLatin1String(kScalePreferenceKey),
                          settings.preferencesFile.isEmpty() ? QStringLiteral("the preferences file")
                                                             : settings.preferencesFile);
    } else {
        return choice;
    }
    if (const auto factor = scaleFactorFrom(value)) {
        choice.factor = *factor;
        return choice;
    }
    choice.error = QStringLiteral("solvanto: invalid scale \"%1\" from %2: expected a number from 0.5 to 3, "
                                  "such as 1.5")
                       .arg(oneLine(value), source);
    return choice;
}

ScaleSettings scaleSettingsFromEnvironment()
{
    ScaleSettings settings;
    if (qEnvironmentVariableIsSet(kScaleEnvironmentVariable))
        settings.environment = qEnvironmentVariable(kScaleEnvironmentVariable);
    Preferences &preferences = Preferences::instance();
    settings.preferencesFile = preferences.filePath();
    if (!settings.preferencesFile.isEmpty() && QFileInfo(settings.preferencesFile).isFile())
        settings.preferences = preferences.text(QLatin1String(kScalePreferenceKey));
    return settings;
}
