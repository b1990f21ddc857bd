/*
 * Turns the command line into a StartOptions value and leaves acting on it to the caller, who
 * reads action first. withoutToolkitOptions belongs ahead of parseStartOptions, which would
 * otherwise fail on the toolkit's own options as unknown. Parsing and the help text each build a
 * fresh Parser, so both use one set of option definitions and share no state.
 */
#include "start_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Member order matters: members are initialised as declared, so parser exists by the time the
// constructor calls addHelpOption on it.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help;
    // Declared by hand with the long name alone; QCommandLineParser's addVersionOption would claim
    // -v as well.
    QCommandLineOption version{QStringList{QStringLiteral("version")}, QStringLiteral("Print the version and exit.")};
    QCommandLineOption server{
        QStringList{QStringLiteral("s"), QStringLiteral("server")},
        QStringLiteral("Catalogue site to use (http or https), e.g. https://catalogue.example.com. "
                       "Wins over SOLVANTO_SERVER, the key server in the preferences file and "
                       "the built-in default."),
        QStringLiteral("URL")};
    QCommandLineOption remember{QStringList{QStringLiteral("remember")},
                                QStringLiteral("Store the --server address as the key server in the "
                                               "preferences file, for later starts without it.")};
    QCommandLineOption windowed{QStringList{QStringLiteral("windowed")},
                                QStringLiteral("Open a 1280x720 window instead of full-screen.")};

    QCommandLineOption scale{
        QStringList{QStringLiteral("scale")},
        QStringLiteral("Make the whole interface F times larger (0.5 to 3), for a screen watched from "
                       "nearer or farther; it multiplies the automatic scale, which fits the interface "
                       "to the window's height. Wins over SOLVANTO_SCALE and the key scale in the "
                       "preferences file."),
        QStringLiteral("F")};
    QCommandLineOption language{
        QStringList{QStringLiteral("lang")},
        QStringLiteral("Language of the interface: zh (Chinese, the default whatever the system's "
                       "language) or en (English). Wins over SOLVANTO_LANG and the key lang in the "
                       "preferences file."),
        QStringLiteral("zh|en")};

    Parser()
        : help(parser.addHelpOption())
    {
        parser.setApplicationDescription(
            QStringLiteral("Solvanto: a video catalogue browser driven like a television."));
        // help is absent here because addHelpOption has already registered it.
        parser.addOptions({version, server, remember, windowed, scale, language});
    }
};

} // namespace

// The first check that matches decides: a parse error beats --help, --help beats --version, and
// both beat a stray argument. So "--version extra" still prints the version, while "--version
// --bogus" fails.
StartOptions parseStartOptions(const QStringList &arguments)
{
    Parser p;
    StartOptions options;
    // parse() only returns false on an error, where process() would print a message and end the
    // program itself.
    if (!p.parser.parse(arguments)) {
        options.action = StartOptions::Action::Fail;
        options.error = QStringLiteral("solvanto: ") + p.parser.errorText();
        return options;
    }
    // addHelpOption registers --help-all too, so it needs its own test by name.
    if (p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"))) {
        options.action = StartOptions::Action::ShowHelp;
        return options;
    }
    if (p.parser.isSet(p.version)) {
        options.action = StartOptions::Action::ShowVersion;
        return options;
    }
    if (!p.parser.positionalArguments().isEmpty()) {
        options.action = StartOptions::Action::Fail;
        options.error = QStringLiteral("solvanto: unexpected argument \"%1\" (a site is given with --server URL)")
                            .arg(p.parser.positionalArguments().constFirst());
        return options;
    }
    // Set only when the option was given, so an empty --server value stays distinct from no
    // option. If it is repeated, value() returns the last one.
    if (p.parser.isSet(p.server))
        options.server = p.parser.value(p.server);
    options.remember = p.parser.isSet(p.remember);
    options.windowed = p.parser.isSet(p.windowed);
    if (p.parser.isSet(p.scale))
        options.scale = p.parser.value(p.scale);
    if (p.parser.isSet(p.language))
        options.language = p.parser.value(p.language);
    if (options.remember && !options.server) {
        options.action = StartOptions::Action::Fail;
        options.error
            = QStringLiteral("solvanto: --remember stores the --server address, but no --server URL was given");
    }
    return options;
}

QString startHelpText()
{
    Parser p;
    return p.parser.helpText();
}

QStringList withoutToolkitOptions(const QStringList &arguments)
{
    // QGuiApplication's own options (its documentation lists them).
    static const QStringList withValue{QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
                                       QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
                                       QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
                                       QStringLiteral("-qwindowtitle"),    QStringLiteral("-session"),
                                       QStringLiteral("-display"),         QStringLiteral("-geometry")};
    static const QStringList alone{QStringLiteral("-reverse")};

    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        // The program name stays first whatever it looks like, since the parser skips that entry.
        if (i == 0 || !name.startsWith(QLatin1Char('-'))) {
            kept << name;
            continue;
        }
        // The "--" itself is kept too, so the parser also treats the rest as positional.
        if (name == QLatin1String("--")) { // everything after it is positional
            kept << arguments.mid(i);
            break;
        }
        // One dash is dropped for the comparison only. What is kept is the original spelling,
        // because "-server" would be parsed as -s with the value "erver".
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 1);
        // Skips the value as well; when the option comes last, the index just runs past the end
        // and the loop stops.
        if (withValue.contains(name))
            ++i;
        else if (!alone.contains(name) && !name.startsWith(QLatin1String("-qmljsdebugger=")))
            kept << arguments.at(i);
    }
    return kept;
}
