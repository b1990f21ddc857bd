/*
 * Turns the user's scale setting into a checked factor. scaleSettingsFromEnvironment collects the
 * variable and the stored preference, the caller adds the command line, and chooseScale passes the
 * one value that counts through scaleFactorFrom. A value that fails there becomes an error naming
 * its source; no other source is tried in its place.
 */
#include "scale_choice.h"

#include "platform/preferences.h"
#include "start_setting.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// These limits are repeated in the error text of chooseScale and in DisplayScale, which clamps to
// them, so all three must change together.
constexpr double kMinFactor = 0.5;
constexpr double kMaxFactor = 3;

} // namespace

std::optional<double> scaleFactorFrom(const QString &text)
{
    // Digits with one optional decimal point: no signs, exponents, "inf" or "nan".
    static const QRegularExpression plain(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    // "2", "2." and ".5" pass this test; "1,5", "+1" and "1e0" do not.
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double factor = QLocale::c().toDouble(trimmed, &ok);
    // Both ends are allowed: 0.5 and 3 pass, 0.49 and 3.01 are refused.
    if (!ok || !std::isfinite(factor) || factor < kMinFactor || factor > kMaxFactor)
        return std::nullopt;
    return factor;
}

ScaleChoice chooseScale(const ScaleSettings &settings)
{
    ScaleChoice choice;
    const std::optional<GivenSetting> given
        = firstGivenSetting(settings.commandLine, "--scale", settings.environment, kScaleEnvironmentVariable,
                            settings.preferences, kScalePreferenceKey, settings.preferencesFile);
    // With nothing given, the factor stays at its default of 1 and there is no error.
    if (!given)
        return choice;
    const QString &value = given->value;
    const QString &source = given->source;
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
