/*
 * Decides which catalogue site the app uses and can store that choice. siteSettingsFromEnvironment
 * gathers the build default, the variable and the stored preference, and the caller adds the
 * command line. chooseSite takes the first source that is given and has siteUrlFrom check and
 * normalise it, so a bad value ends in an error naming its source and never falls back to a weaker
 * one. rememberSite writes to the same preference key that the gathering step reads.
 */
#include "site_choice.h"

#include "platform/preferences.h"
#include "start_setting.h"

#include <QFileInfo>
#include <QtGlobal>

#ifndef SOLVANTO_API_BASE_URL
// Used only when the build does not define the address itself.
#define SOLVANTO_API_BASE_URL "http://127.0.0.1:8899"
#endif

std::optional<QUrl> siteUrlFrom(const QString &text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    // Text without a scheme, such as "example.com", parses as a relative path with no host and is
    // refused here. A query or fragment is refused too, as this is a base address.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

QString siteSourceName(SiteSource source, const QString &preferencesFile)
{
    switch (source) {
    case SiteSource::CommandLine:
        return QStringLiteral("--server");
    case SiteSource::Environment:
        return QStringLiteral("the environment variable ") + QLatin1String(kServerEnvironmentVariable);
    case SiteSource::Preferences:
        return QStringLiteral("the key %1 in %2")
            .arg(QLatin1String(kServerPreferenceKey),
                 preferencesFile.isEmpty() ? QStringLiteral("the preferences file") : preferencesFile);
    case SiteSource::BuildDefault:
        return QStringLiteral("the build setting SOLVANTO_API_BASE_URL");
    }
    return {};
}

SiteChoice chooseSite(const SiteSettings &settings)
{
    SiteChoice choice;
    // The build default is the starting value and goes through the same check as the others.
    QString value = settings.buildDefault;
    if (settings.commandLine) {
        choice.source = SiteSource::CommandLine;
        value = *settings.commandLine;
    } else if (settings.environment && !settings.environment->isEmpty()) {
        choice.source = SiteSource::Environment;
        // A stored value that is not text counts as given, so it stops the start and is not
        // skipped like an empty text.
        value = *settings.environment;
    } else if (settings.preferences && (!settings.preferences->isEmpty() || settings.preferencesNotText)) {
        choice.source = SiteSource::Preferences;
        value = *settings.preferences;
        // Here the value is a description made by setSitePreference, not an address, so it must
        // not reach siteUrlFrom. The message has no quotes around it because the description
        // brings its own where needed.
        if (settings.preferencesNotText) {
            choice.error = QStringLiteral("solvanto: invalid catalogue site %1 from %2: "
                                          "expected one plain text, an http:// or https:// address with a host, "
                                          "such as https://catalogue.example.com")
                               .arg(oneLine(value), siteSourceName(choice.source, settings.preferencesFile));
            return choice;
        }
    }

    if (const auto url = siteUrlFrom(value)) {
        choice.url = *url;
        return choice;
    }
    choice.error = QStringLiteral("solvanto: invalid catalogue site \"%1\" from %2: "
                                  "expected an http:// or https:// address with a host, "
                                  "such as https://catalogue.example.com")
                       .arg(oneLine(value), siteSourceName(choice.source, settings.preferencesFile));
    return choice;
}

void setSitePreference(SiteSettings &settings, const QVariant &stored)
{
    // Both fields are cleared first, so a settings object used twice keeps nothing from the
    // earlier value.
    settings.preferences.reset();
    settings.preferencesNotText = false;
    if (!stored.isValid())
        return;
    if (stored.typeId() == QMetaType::QString) {
        settings.preferences = stored.toString();
        return;
    }
    settings.preferencesNotText = true;
    // A stored list of "a" and "b" is described as "a, b" in quotes, followed by (a list of 2
    // texts).
    if (stored.typeId() == QMetaType::QStringList) {
        const QStringList items = stored.toStringList();
        settings.preferences
            = QStringLiteral("\"%1\" (a list of %2 texts)").arg(items.join(QLatin1String(", "))).arg(items.size());
    } else {
        settings.preferences = QStringLiteral("(a value of type %1)").arg(QLatin1String(stored.typeName()));
    }
}

SiteSettings siteSettingsFromEnvironment()
{
    SiteSettings settings;
    settings.buildDefault = QStringLiteral(SOLVANTO_API_BASE_URL);
    if (qEnvironmentVariableIsSet(kServerEnvironmentVariable))
        settings.environment = qEnvironmentVariable(kServerEnvironmentVariable);
    Preferences &preferences = Preferences::instance();
    settings.preferencesFile = preferences.filePath();
    if (!settings.preferencesFile.isEmpty() && QFileInfo(settings.preferencesFile).isFile()) {
        const QString key = QLatin1String(kServerPreferenceKey);
        // The value is fetched as a QVariant because setSitePreference tells text from other types
        // by it.
        const QVariant stored = preferences.value(key);
        setSitePreference(settings, stored);
        // A key Qt cannot read back (an @Variant(...) of a type it does not know)
        // reads as no value, but it is there: the start stops on it like on a list.
        if (!stored.isValid() && preferences.contains(key)) {
            // This must follow setSitePreference, which has just cleared both fields for the
            // invalid value.
            settings.preferences = QStringLiteral("(a value that cannot be read)");
            settings.preferencesNotText = true;
        }
    }
    return settings;
}

bool rememberSite(const QUrl &url)
{
    Preferences &preferences = Preferences::instance();
    if (!preferences.setText(QLatin1String(kServerPreferenceKey), url.toString()))
        return false;
    // Success is judged after the sync, not from setText alone.
    preferences.sync();
    return preferences.isAvailable();
}
