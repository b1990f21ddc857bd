// The site the app talks to and its command line, without starting the UI.
#include "app/language_choice.h"
#include "app/scale_choice.h"
#include "app/site_choice.h"
#include "app/start_options.h"
#include "common/play_sources.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <functional>

Q_DECLARE_METATYPE(SiteSource)
Q_DECLARE_METATYPE(StartOptions::Action)

namespace {

// A setting that is not given at all, as opposed to an empty one.
const QVariant notGiven;

std::optional<QString> given(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

const QString kDefault = QStringLiteral("http://127.0.0.1:8899");
const QString kPrefsFile = QStringLiteral("/home/u/.config/solvanto/preferences.ini");

} // namespace

class TestSiteChoice : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void commandLine_data();
    void commandLine();
    void scale_data();
    void scale();
    void language_data();
    void language();
    void englishCatalogueIsBuiltIn();
    void helpNamesTheOptions();
    void rememberedSiteIsReadBack();
    void readingCreatesNothing();
};

void TestSiteChoice::choice_data()
{
    QTest::addColumn<QVariant>("option");
    QTest::addColumn<QVariant>("variable");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("buildDefault");
    QTest::addColumn<QString>("url"); // empty: an error is expected
    QTest::addColumn<SiteSource>("source");
    QTest::addColumn<QStringList>("errorNames"); // what the error line must name

    const QVariant none = notGiven;
    const auto ok = [](const char *name, QVariant o, QVariant v, QVariant k, QString d, QString url, SiteSource s) {
        QTest::newRow(name) << o << v << k << d << url << s << QStringList();
    };
    const auto bad = [](const char *name, QVariant o, QVariant v, QVariant k, QString d, SiteSource s,
                        QStringList names) { QTest::newRow(name) << o << v << k << d << QString() << s << names; };

    // Order: option, variable, key, build default; the first one given wins.
    ok("default only", none, none, none, kDefault, kDefault, SiteSource::BuildDefault);
    ok("key over default", none, none, "https://key.example", kDefault, "https://key.example", SiteSource::Preferences);
    ok("variable over key", none, "https://env.example", "https://key.example", kDefault, "https://env.example",
       SiteSource::Environment);
    ok("option over variable", "https://opt.example", "https://env.example", "https://key.example", kDefault,
       "https://opt.example", SiteSource::CommandLine);
    ok("empty variable is not set", none, "", "https://key.example", kDefault, "https://key.example",
       SiteSource::Preferences);
    ok("empty key is not set", none, none, "", kDefault, kDefault, SiteSource::BuildDefault);
    // Accepted forms, as the client will use them.
    ok("port and path", "http://10.0.0.2:8080/vod", none, none, kDefault, "http://10.0.0.2:8080/vod",
       SiteSource::CommandLine);
    ok("trailing slashes dropped", "https://h.example/base//", none, none, kDefault, "https://h.example/base",
       SiteSource::CommandLine);
    ok("root slash dropped", "https://h.example/", none, none, kDefault, "https://h.example", SiteSource::CommandLine);
    ok("blanks around", none, "  https://h.example\n", none, kDefault, "https://h.example", SiteSource::Environment);
    ok("scheme and host case", "HTTPS://Catalogue.Example:8443", none, none, kDefault, "https://catalogue.example:8443",
       SiteSource::CommandLine);
    ok("ipv6 host", "http://[::1]:9000", none, none, kDefault, "http://[::1]:9000", SiteSource::CommandLine);

    // A bad value of the winning setting is an error, never skipped.
    bad("bad option, good variable", "ftp://files.example", "https://env.example", none, kDefault,
        SiteSource::CommandLine, {"\"ftp://files.example\"", "--server"});
    bad("empty option", "", "https://env.example", none, kDefault, SiteSource::CommandLine, {"\"\"", "--server"});
    bad("no scheme", none, "catalogue.example.com", "https://key.example", kDefault, SiteSource::Environment,
        {"\"catalogue.example.com\"", "environment variable SOLVANTO_SERVER"});
    bad("host and port only", none, "localhost:8080", none, kDefault, SiteSource::Environment,
        {"\"localhost:8080\"", "SOLVANTO_SERVER"});
    bad("file url in key", none, none, "file:///etc/passwd", kDefault, SiteSource::Preferences,
        {"\"file:///etc/passwd\"", "the key server in " + kPrefsFile});
    bad("script url", "javascript:alert(1)", none, none, kDefault, SiteSource::CommandLine,
        {"javascript:alert(1)", "--server"});
    bad("no host", "http://", none, none, kDefault, SiteSource::CommandLine, {"\"http://\""});
    bad("no host, port only", "http://:8080", none, none, kDefault, SiteSource::CommandLine, {"\"http://:8080\""});
    bad("port out of range", "http://h.example:70000", none, none, kDefault, SiteSource::CommandLine,
        {"h.example:70000"});
    bad("blank inside host", "http://cata logue.example", none, none, kDefault, SiteSource::CommandLine,
        {"cata logue.example"});
    bad("query would be lost", "https://h.example/?token=1", none, none, kDefault, SiteSource::CommandLine,
        {"token=1"});
    bad("fragment", "https://h.example/#top", none, none, kDefault, SiteSource::CommandLine, {"#top"});
    bad("newline shown on one line", none, "https://a.example\nhttps://b.example", none, kDefault,
        SiteSource::Environment, {"a.example\\x0ahttps://b.example"});
    // The key holds no plain text: a comma made it a list, an @Variant(...) another type.
    const QVariant list = QStringList{"https://a.example", "https://b.example"};
    bad("list in key", none, none, list, kDefault, SiteSource::Preferences,
        {"\"https://a.example, https://b.example\"", "list", "the key server in " + kPrefsFile});
    bad("list of empty texts in key", none, none, QStringList{"", ""}, kDefault, SiteSource::Preferences,
        {"list", "the key server in " + kPrefsFile});
    bad("other type in key", none, none, QVariant(QUrl("https://a.example")), kDefault, SiteSource::Preferences,
        {"QUrl", "the key server in " + kPrefsFile});
    ok("list in key under a variable", none, "https://env.example", list, kDefault, "https://env.example",
       SiteSource::Environment);
    bad("bad build default", none, none, none, "catalogue", SiteSource::BuildDefault,
        {"\"catalogue\"", "build setting SOLVANTO_API_BASE_URL"});
}

void TestSiteChoice::choice()
{
    QFETCH(QVariant, option);
    QFETCH(QVariant, variable);
    QFETCH(QVariant, key);
    QFETCH(QString, buildDefault);
    QFETCH(QString, url);
    QFETCH(SiteSource, source);
    QFETCH(QStringList, errorNames);

    SiteSettings settings;
    settings.commandLine = given(option);
    settings.environment = given(variable);
    setSitePreference(settings, key);
    settings.buildDefault = buildDefault;
    settings.preferencesFile = kPrefsFile;
    const SiteChoice choice = chooseSite(settings);

    QCOMPARE(choice.source, source);
    if (url.isEmpty()) {
        QVERIFY2(!choice.ok(), qPrintable(choice.url.toString()));
        QVERIFY(!choice.error.contains(QLatin1Char('\n')));
        QVERIFY(choice.error.startsWith(QLatin1String("solvanto: ")));
        for (const QString &name : errorNames)
            QVERIFY2(choice.error.contains(name), qPrintable(choice.error + " lacks " + name));
    } else {
        QVERIFY2(choice.ok(), qPrintable(choice.error));
        QCOMPARE(choice.url.toString(), url);
    }
}

void TestSiteChoice::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StartOptions::Action>("action");
    QTest::addColumn<QVariant>("server");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("windowed");
    QTest::addColumn<QString>("errorPart");

    using A = StartOptions::Action;
    const QString url = QStringLiteral("https://c.example");
    QTest::newRow("nothing") << QStringList{} << A::Run << notGiven << false << false << QString();
    QTest::newRow("--server") << QStringList{"--server", url} << A::Run << QVariant(url) << false << false << QString();
    QTest::newRow("-s") << QStringList{"-s", url} << A::Run << QVariant(url) << false << false << QString();
    QTest::newRow("--server=") << QStringList{"--server=" + url} << A::Run << QVariant(url) << false << false
                               << QString();
    QTest::newRow("remember, windowed") << QStringList{"--windowed", "--server", url, "--remember"} << A::Run
                                        << QVariant(url) << true << true << QString();
    QTest::newRow("value checked later") << QStringList{"-s", "ftp://x"} << A::Run << QVariant("ftp://x") << false
                                         << false << QString();
    QTest::newRow("--version") << QStringList{"--version"} << A::ShowVersion << notGiven << false << false << QString();
    QTest::newRow("--help wins") << QStringList{"--server", url, "--help"} << A::ShowHelp << notGiven << false << false
                                 << QString();
    QTest::newRow("-h") << QStringList{"-h"} << A::ShowHelp << notGiven << false << false << QString();
    QTest::newRow("--help-all") << QStringList{"--help-all"} << A::ShowHelp << notGiven << false << false << QString();
    // The toolkit's own options are left to the application object.
    QTest::newRow("toolkit options") << QStringList{"-platform", "offscreen", "--qwindowtitle",
                                                    "T",         "-reverse",  "-qmljsdebugger=port:3768",
                                                    "-s",        url}
                                     << A::Run << QVariant(url) << false << false << QString();
    // Errors: the parser's text, or what is missing.
    QTest::newRow("unknown long option") << QStringList{"--fullscreen"} << A::Fail << notGiven << false << false
                                         << "Unknown option 'fullscreen'";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << A::Fail << notGiven << false << false << "Unknown option 'x'";
    QTest::newRow("server without value")
        << QStringList{"--server"} << A::Fail << notGiven << false << false << "Missing value after '--server'";
    QTest::newRow("scale without value") << QStringList{"--scale"} << A::Fail << notGiven << false << false
                                         << "Missing value after '--scale'";
    QTest::newRow("lang without value") << QStringList{"--lang"} << A::Fail << notGiven << false << false
                                        << "Missing value after '--lang'";
    QTest::newRow("remember alone") << QStringList{"--remember"} << A::Fail << notGiven << false << false
                                    << "no --server URL was given";
    QTest::newRow("positional url") << QStringList{url} << A::Fail << notGiven << false << false
                                    << "unexpected argument \"https://c.example\"";
    QTest::newRow("after --") << QStringList{"--", "-platform"} << A::Fail << notGiven << false << false
                              << "unexpected argument \"-platform\"";
}

void TestSiteChoice::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartOptions::Action, action);
    QFETCH(QVariant, server);
    QFETCH(bool, remember);
    QFETCH(bool, windowed);
    QFETCH(QString, errorPart);

    arguments.prepend(QStringLiteral("solvanto"));
    const StartOptions options = parseStartOptions(withoutToolkitOptions(arguments));
    QCOMPARE(options.action, action);
    if (action == StartOptions::Action::Fail) {
        QVERIFY2(options.error.contains(errorPart), qPrintable(options.error));
        QVERIFY(!options.error.contains(QLatin1Char('\n')));
        return;
    }
    if (action != StartOptions::Action::Run)
        return;
    QCOMPARE(options.server, given(server));
    QCOMPARE(options.remember, remember);
    QCOMPARE(options.windowed, windowed);
}

void TestSiteChoice::scale_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QVariant>("variable");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<double>("factor"); // 0: an error is expected
    QTest::addColumn<QStringList>("errorNames"); // what the error line must name

    const QVariant none = notGiven;
    QTest::newRow("nothing: 1") << QStringList{} << none << none << 1.0 << QStringList();
    QTest::newRow("option") << QStringList{"--scale", "1.5"} << none << none << 1.5 << QStringList();
    QTest::newRow("option=") << QStringList{"--scale=0.75"} << none << none << 0.75 << QStringList();
    QTest::newRow("option over variable")
        << QStringList{"--scale", "2"} << QVariant("3") << QVariant("0.5") << 2.0 << QStringList();
    QTest::newRow("variable over key") << QStringList{} << QVariant("1.25") << QVariant("0.5") << 1.25 << QStringList();
    QTest::newRow("key") << QStringList{} << none << QVariant("0.5") << 0.5 << QStringList();
    QTest::newRow("empty variable is not set")
        << QStringList{} << QVariant("") << QVariant("3") << 3.0 << QStringList();
    QTest::newRow("bounds and blanks") << QStringList{"--scale", " 3 "} << none << none << 3.0 << QStringList();
    QTest::newRow("leading point") << QStringList{} << QVariant(".5") << none << 0.5 << QStringList();
    // A bad value of the winning setting is an error, never skipped.
    const auto bad = [](const char *name, QStringList a, QVariant v, QVariant k, QStringList names) {
        QTest::newRow(name) << a << v << k << 0.0 << names;
    };
    bad("below range", {"--scale", "0.4"}, none, none, {"\"0.4\"", "--scale"});
    bad("above range", {"--scale", "3.01"}, QVariant("1"), none, {"\"3.01\"", "--scale"});
    bad("not a number", {}, QVariant("big"), QVariant("1"), {"\"big\"", "environment variable SOLVANTO_SCALE"});
    bad("comma decimal", {}, none, QVariant("1,5"), {"\"1,5\"", "the key scale in " + kPrefsFile});
    bad("sign", {"--scale", "-1"}, none, none, {"\"-1\""});
    bad("exponent", {"--scale", "1e0"}, none, none, {"\"1e0\""});
    bad("infinity", {"--scale", "inf"}, none, none, {"\"inf\""});
    bad("nan", {"--scale", "nan"}, none, none, {"\"nan\""});
    bad("empty option", {"--scale", ""}, QVariant("2"), none, {"\"\"", "--scale"});
    bad("newline on one line", {}, QVariant("1\n2"), none, {"\"1\\x0a2\""});
}

void TestSiteChoice::scale()
{
    QFETCH(QStringList, arguments);
    QFETCH(QVariant, variable);
    QFETCH(QVariant, key);
    QFETCH(double, factor);
    QFETCH(QStringList, errorNames);

    arguments.prepend(QStringLiteral("solvanto"));
    const StartOptions options = parseStartOptions(withoutToolkitOptions(arguments));
    QCOMPARE(options.action, StartOptions::Action::Run);
    ScaleSettings settings;
    settings.commandLine = options.scale;
    settings.environment = given(variable);
    settings.preferences = given(key);
    settings.preferencesFile = kPrefsFile;
    const ScaleChoice choice = chooseScale(settings);
    if (factor == 0) {
        QVERIFY2(!choice.ok(), qPrintable(QString::number(choice.factor)));
        QVERIFY(choice.error.startsWith(QLatin1String("solvanto: ")));
        QVERIFY(!choice.error.contains(QLatin1Char('\n')));
        for (const QString &name : errorNames)
            QVERIFY2(choice.error.contains(name), qPrintable(choice.error + " lacks " + name));
    } else {
        QVERIFY2(choice.ok(), qPrintable(choice.error));
        QCOMPARE(choice.factor, factor);
    }
}

void TestSiteChoice::language_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QVariant>("variable");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("language"); // empty: an error is expected
    QTest::addColumn<QStringList>("errorNames"); // what the error line must name

    const QVariant none = notGiven;
    // Chinese unless asked otherwise, whatever the system's locale says.
    QTest::newRow("nothing: zh") << QStringList{} << none << none << "zh" << QStringList();
    QTest::newRow("option") << QStringList{"--lang", "en"} << none << none << "en" << QStringList();
    QTest::newRow("option=") << QStringList{"--lang=en"} << none << none << "en" << QStringList();
    QTest::newRow("option over variable")
        << QStringList{"--lang", "zh"} << QVariant("en") << QVariant("en") << "zh" << QStringList();
    QTest::newRow("variable over key") << QStringList{} << QVariant("en") << QVariant("zh") << "en" << QStringList();
    QTest::newRow("key") << QStringList{} << none << QVariant("en") << "en" << QStringList();
    QTest::newRow("empty variable is not set")
        << QStringList{} << QVariant("") << QVariant("en") << "en" << QStringList();
    QTest::newRow("blanks") << QStringList{"--lang", " en "} << none << none << "en" << QStringList();
    // A bad value of the winning setting is an error, never skipped.
    const auto bad = [](const char *name, QStringList a, QVariant v, QVariant k, QStringList names) {
        QTest::newRow(name) << a << v << k << QString() << names;
    };
    bad("unknown option value", {"--lang", "fr"}, QVariant("en"), none, {"\"fr\"", "--lang"});
    bad("locale name", {}, QVariant("en_US.UTF-8"), QVariant("en"),
        {"\"en_US.UTF-8\"", "environment variable SOLVANTO_LANG"});
    bad("capitals", {}, none, QVariant("EN"), {"\"EN\"", "the key lang in " + kPrefsFile});
    bad("empty option", {"--lang", ""}, QVariant("en"), none, {"\"\"", "--lang"});
    bad("newline on one line", {}, QVariant("en\nzh"), none, {"\"en\\x0azh\""});
}

void TestSiteChoice::language()
{
    QFETCH(QStringList, arguments);
    QFETCH(QVariant, variable);
    QFETCH(QVariant, key);
    QFETCH(QString, language);
    QFETCH(QStringList, errorNames);

    arguments.prepend(QStringLiteral("solvanto"));
    const StartOptions options = parseStartOptions(withoutToolkitOptions(arguments));
    QCOMPARE(options.action, StartOptions::Action::Run);
    LanguageSettings settings;
    settings.commandLine = options.language;
    settings.environment = given(variable);
    settings.preferences = given(key);
    settings.preferencesFile = kPrefsFile;
    const LanguageChoice choice = chooseLanguage(settings);
    if (language.isEmpty()) {
        QVERIFY2(!choice.ok(), qPrintable(choice.language));
        QVERIFY(choice.error.startsWith(QLatin1String("solvanto: ")));
        QVERIFY(!choice.error.contains(QLatin1Char('\n')));
        for (const QString &name : errorNames)
            QVERIFY2(choice.error.contains(name), qPrintable(choice.error + " lacks " + name));
    } else {
        QVERIFY2(choice.ok(), qPrintable(choice.error));
        QCOMPARE(choice.language, language);
    }
}

// The English catalogue is in the app's resources and covers texts made in C++;
// Chinese installs nothing, so the texts stay as written.
void TestSiteChoice::englishCatalogueIsBuiltIn()
{
    QTranslator none;
    QVERIFY(installInterfaceTranslator(*QCoreApplication::instance(), none, QStringLiteral("zh")));
    QVERIFY(none.isEmpty());
    QCOMPARE(QCoreApplication::translate("HomePageState", "首页"), QStringLiteral("首页"));

    QTranslator english;
    QVERIFY(installInterfaceTranslator(*QCoreApplication::instance(), english, QStringLiteral("en")));
    QCOMPARE(QCoreApplication::translate("HomePageState", "首页"), QStringLiteral("Home"));
    QCOMPARE(QCoreApplication::translate("HistoryPageState", "共 %1 条记录").arg(3), QStringLiteral("3 entries"));
    QCOMPARE(PlaySources::detailLabel(0), QStringLiteral("Main source"));
    QCOMPARE(PlaySources::detailLabel(6), QStringLiteral("Source 7"));
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(QCoreApplication::translate("HomePageState", "首页"), QStringLiteral("首页"));
}

void TestSiteChoice::helpNamesTheOptions()
{
    const QString help = startHelpText();
    for (const char *option :
         {"--server <URL>", "-s", "--remember", "--windowed", "--scale <F>", "--lang <zh|en>", "--version", "--help"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

void TestSiteChoice::rememberedSiteIsReadBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("config/preferences.ini"));
    Preferences::instance().setFilePath(file);
    qunsetenv(kServerEnvironmentVariable);

    QVERIFY(rememberSite(QUrl(QStringLiteral("https://kept.example:8443/vod"))));
    // Written now, as the key a person would edit by hand.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("server")).toString(),
             QStringLiteral("https://kept.example:8443/vod"));

    Preferences::instance().setFilePath(file); // a later start reads it anew
    SiteSettings settings = siteSettingsFromEnvironment();
    QCOMPARE(settings.preferencesFile, file);
    SiteChoice choice = chooseSite(settings);
    QCOMPARE(choice.source, SiteSource::Preferences);
    QCOMPARE(choice.url.toString(), QStringLiteral("https://kept.example:8443/vod"));

    // The variable still wins over the stored key.
    qputenv(kServerEnvironmentVariable, "http://127.0.0.1:9123");
    choice = chooseSite(siteSettingsFromEnvironment());
    qunsetenv(kServerEnvironmentVariable);
    QCOMPARE(choice.source, SiteSource::Environment);
    QCOMPARE(choice.url.toString(), QStringLiteral("http://127.0.0.1:9123"));

    // A key edited by hand into something bad is named with its file.
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("server"), QStringLiteral("gopher://x"));
    Preferences::instance().setFilePath(file);
    choice = chooseSite(siteSettingsFromEnvironment());
    QVERIFY(!choice.ok());
    QVERIFY2(choice.error.contains(QStringLiteral("\"gopher://x\" from the key server in ") + file),
             qPrintable(choice.error));

    // Written by hand with a comma, or by another program as an @Variant(...): not
    // one address, so the start stops instead of quietly using the build default.
    const auto rewrite = [&file](const QByteArray &line) {
        QFile raw(file);
        if (raw.open(QIODevice::WriteOnly | QIODevice::Truncate))
            raw.write("[General]\n" + line + "\n");
    };
    const auto asVariant = [&file] {
        QFile::remove(file);
        QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("server"), QUrl("https://a.example"));
    };
    const QList<QPair<std::function<void()>, QString>> notText{
        {[&] { rewrite("server=https://a.example,https://b.example"); }, "\"https://a.example, https://b.example\""},
        {asVariant, "QUrl"},
        // A type Qt does not know: the key reads back as no value at all.
        {[&] { rewrite("server=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x11QString)"); }, "cannot be read"}};
    for (const auto &[write, shown] : notText) {
        write();
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY2(text.contains(",") || text.contains("@Variant("), text.constData());
        Preferences::instance().setFilePath(file);
        choice = chooseSite(siteSettingsFromEnvironment());
        QCOMPARE(choice.source, SiteSource::Preferences);
        QVERIFY2(!choice.ok(), qPrintable(choice.url.toString()));
        QVERIFY2(choice.error.contains(shown) && choice.error.contains(file) && !choice.error.contains('\n'),
                 qPrintable(choice.error));
    }
}

void TestSiteChoice::readingCreatesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("never-made"));
    Preferences::instance().setFilePath(folder + QStringLiteral("/preferences.ini"));
    const SiteSettings settings = siteSettingsFromEnvironment();
    QVERIFY(!settings.preferences.has_value());
    QVERIFY2(!QFileInfo::exists(folder), "looking for the key created the preferences folder");
}

QTEST_GUILESS_MAIN(TestSiteChoice)
#include "tst_site_choice.moc"
