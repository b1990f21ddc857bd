#pragma once

#include <QString>
#include <optional>

class QCoreApplication;
class QTranslator;

// The language of the interface: Chinese ("zh", the texts as written in the
// code) unless "en" is asked for, whatever the system's locale. The first of
// --lang, SOLVANTO_LANG and the preference "lang" that is given wins, and only
// that one is checked, as for the site and the scale.

struct LanguageSettings {
    std::optional<QString> commandLine; // --lang zh|en
    std::optional<QString> environment; // an empty variable counts as not set
    std::optional<QString> preferences; // an empty value counts as not set
    QString preferencesFile; // named in the error for a bad key
};

struct LanguageChoice {
    QString language = QStringLiteral("zh");
    QString error; // one line naming the bad value and its source

    bool ok() const { return error.isEmpty(); }
};

LanguageChoice chooseLanguage(const LanguageSettings &settings);

// The variable and the preference as found in this process (the file is read
// only when it exists). commandLine is left to the caller.
LanguageSettings languageSettingsFromEnvironment();

// Loads the catalogue of `language` built into the app into `translator` and
// installs it on `app`; "zh" needs none (true, nothing installed). False when
// the catalogue is missing from the resources.
bool installInterfaceTranslator(QCoreApplication &app, QTranslator &translator, const QString &language);

inline constexpr char kLanguageEnvironmentVariable[] = "SOLVANTO_LANG";
inline constexpr char kLanguagePreferenceKey[] = "lang";
