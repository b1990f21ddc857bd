#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line of the app:
//   solvanto [--server URL | -s URL] [--remember] [--windowed] [--scale F] [--lang zh|en] [--help] [--version]
// Parsing needs no application object, so --version, --help and every error
// are answered before anything starts (and without a display).
struct StartOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    Action action = Action::Run;
    std::optional<QString> server; // as given, checked later with the other settings
    bool remember = false; // store the --server value in the preferences
    bool windowed = false; // a 1280x720 window instead of full-screen
    std::optional<QString> scale; // the user's interface scale, as given, checked later
    std::optional<QString> language; // the interface's language, as given, checked later
    QString error; // Fail: one line for stderr
};

// `arguments` starts with the program name, like QCoreApplication::arguments().
StartOptions parseStartOptions(const QStringList &arguments);

// The --help text. Needs a QCoreApplication (the parser names the program from it).
QString startHelpText();

// The arguments without those QGuiApplication takes for itself (-platform NAME,
// -qwindowtitle TITLE, -reverse, ...; one or two dashes), so that they are not
// reported as unknown before the application object has removed them.
QStringList withoutToolkitOptions(const QStringList &arguments);

// Exit status for a bad command line or a bad site setting.
inline constexpr int kUsageExitStatus = 2;
