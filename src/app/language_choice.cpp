/*
 * Settles the interface language and loads its texts. languageSettingsFromEnvironment gathers the
 * variable and the stored preference, the caller adds the command line, and chooseLanguage turns
 * the result into either a language or an error. installInterfaceTranslator then takes the chosen
 * language. The choice depends on its argument alone, so it can be made before an application
 * object exists.
 */
#include "language_choice.h"

#include "platform/preferences.h"
#include "start_setting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

LanguageChoice chooseLanguage(const LanguageSettings &settings)
{
    LanguageChoice choice;
    QString value;
    QString source;
    // A --lang that is present counts even when its value is empty: it then ends in the error
    // below and does not fall through to the variable.
    if (settings.commandLine) {
        value = *settings.commandLine;
        source = QStringLiteral("--lang");
    } else if (settings.environment && !settings.environment->isEmpty()) {
        value = *settings.environment;
        source = QStringLiteral("the environment variable ") + QLatin1String(kLanguageEnvironmentVariable);
    } else if (settings.preferences && !settings.preferences->isEmpty()) {
        value = *settings.preferences;
        source = QStringLiteral("the key %1 in %2")
                     .arg(QLatin1String(kLanguagePreferenceKey), settings.preferencesFile.isEmpty()
                                                                     ? QStringLiteral("the preferences file")
                                                                     : settings.preferencesFile);
    } else {
        return choice;
    }
    // Outer spaces are dropped but case matters: " en " gives en, "EN" is an error.
    const QString language = value.trimmed();
    if (language == QLatin1String("zh") || language == QLatin1String("en")) {
        choice.language = language;
        return choice;
    }
    // The language field still holds its default "zh" here, so callers must ask ok() first.
    choice.error
        = QStringLiteral("solvanto: invalid language \"%1\" from %2: expected zh or en").arg(oneLine(value), source);
    return choice;
}

LanguageSettings languageSettingsFromEnvironment()
{
    LanguageSettings settings;
    if (qEnvironmentVariableIsSet(kLanguageEnvironmentVariable))
        settings.environment = qEnvironmentVariable(kLanguageEnvironmentVariable);
    Preferences &preferences = Preferences::instance();
    settings.preferencesFile = preferences.filePath();
    if (!settings.preferencesFile.isEmpty() && QFileInfo(settings.preferencesFile).isFile())
        settings.preferences = preferences.text(QLatin1String(kLanguagePreferenceKey));
    return settings;
}

bool installInterfaceTranslator(QCoreApplication &app, QTranslator &translator, const QString &language)
{
    if (language == QLatin1String("zh"))
        return true;
    // Built by lrelease from translations/solvanto_<language>.ts into the resources.
    if (!translator.load(QStringLiteral(":/i18n/solvanto_") + language + QStringLiteral(".qm")))
        return false;
    // The application keeps only a pointer: the translator must outlive the use of its texts.
    return app.installTranslator(&translator);
}
