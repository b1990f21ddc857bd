#pragma once

#include <QString>
#include <optional>

// The user's own interface scale, for TVs watched from nearer or farther: a
// factor from 0.5 to 3 that multiplies the automatic one (the window's height
// / 1080). The first of --scale, SOLVANTO_SCALE and the preference "scale"
// that is given wins, and only that one is checked, as for the site.

struct ScaleSettings {
    std::optional<QString> commandLine; // --scale F
    std::optional<QString> environment; // an empty variable counts as not set
    std::optional<QString> preferences; // an empty value counts as not set
    QString preferencesFile; // named in the error for a bad key
};

struct ScaleChoice {
    double factor = 1;
    QString error; // one line naming the bad value and its source

    bool ok() const { return error.isEmpty(); }
};

ScaleChoice chooseScale(const ScaleSettings &settings);

// A plain decimal number from 0.5 to 3 ("1.5", " 2 "); std::nullopt otherwise.
std::optional<double> scaleFactorFrom(const QString &text);

// The variable and the preference as found in this process (the file is read
// only when it exists). commandLine is left to the caller.
ScaleSettings scaleSettingsFromEnvironment();

inline constexpr char kScaleEnvironmentVariable[] = "SOLVANTO_SCALE";
inline constexpr char kScalePreferenceKey[] = "scale";
