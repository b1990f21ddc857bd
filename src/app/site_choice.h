#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

// Which catalogue site the app talks to, chosen at start-up from four settings.
// The first one that is given wins, and only that one is checked: a bad value
// is an error, never a reason to fall back to the next setting.

enum class SiteSource {
    CommandLine, // --server URL / -s URL
    Environment, // SOLVANTO_SERVER
    Preferences, // the key "server" in the preferences file
    BuildDefault, // the build setting SOLVANTO_API_BASE_URL
};

struct SiteSettings {
    std::optional<QString> commandLine;
    std::optional<QString> environment; // an empty variable counts as not set
    std::optional<QString> preferences; // an empty value counts as not set
    // The key holds something other than one plain text (a comma made it a list,
    // or an @Variant(...) another type): an error when the key is the one that
    // wins; `preferences` then says what it holds.
    bool preferencesNotText = false;
    QString buildDefault;
    QString preferencesFile; // named in the error for a bad key
};

struct SiteChoice {
    QUrl url; // the address in use; valid when error is empty
    SiteSource source = SiteSource::BuildDefault;
    QString error; // one line naming the bad value and its source

    bool ok() const { return error.isEmpty(); }
};

SiteChoice chooseSite(const SiteSettings &settings);

// Puts the key's stored value (as the preferences store reads it; invalid when
// absent) into settings.preferences and settings.preferencesNotText.
void setSitePreference(SiteSettings &settings, const QVariant &stored);

// The address as the catalogue client uses it: an http or https URL with a
// host, without query or fragment (the client replaces both), with surrounding
// blanks and trailing slashes of the path removed (the client appends its own
// path). std::nullopt for anything else.
std::optional<QUrl> siteUrlFrom(const QString &text);

// How a source is named in messages: "--server", "the environment variable
// SOLVANTO_SERVER", "the key server in <file>", "the build setting ...".
QString siteSourceName(SiteSource source, const QString &preferencesFile = QString());

// The settings as found in this process: the environment variable, the key in
// the preferences file (read only when the file exists, so that reading never
// creates anything) and the build default. commandLine is left to the caller.
SiteSettings siteSettingsFromEnvironment();

// Stores `url` under the key "server" and writes the file now; false when the
// preferences file cannot be written.
bool rememberSite(const QUrl &url);

inline constexpr char kServerEnvironmentVariable[] = "SOLVANTO_SERVER";
inline constexpr char kServerPreferenceKey[] = "server";
