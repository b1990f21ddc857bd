#include "app_main.h"

#include "common/api.h"
#include "platform/image_cache.h"
#include "platform/memory_trim.h"
#include "platform/platform_services.h"
#include "platform/software_rendering.h"
#include "display_scale.h"
#include "language_choice.h"
#include "scale_choice.h"
#include "site_choice.h"
#include "start_options.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTranslator>
#include <QVariantMap>
#include <QWindow>
#include <clocale>
#include <cstdio>

int runApp(int argc, char *argv[], const std::function<void(QQmlApplicationEngine &)> &loaded)
{
    MemoryTrim::limitArenas();
    QCoreApplication::setApplicationName(QStringLiteral("solvanto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SOLVANTO_VERSION));

    // The command line and the site are settled before anything starts: help,
    // version and every error are answered without a display, and a bad value
    // leaves everything stored as it was.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(withoutToolkitOptions(arguments));
    switch (options.action) {
    case StartOptions::Action::Fail:
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return kUsageExitStatus;
    case StartOptions::Action::ShowVersion:
        std::printf("Solvanto %s\n", SOLVANTO_VERSION);
        return 0;
    case StartOptions::Action::ShowHelp: {
        const QCoreApplication helpApp(argc, argv); // the help text names the program from it
        std::fputs(qPrintable(startHelpText()), stdout);
        return 0;
    }
    case StartOptions::Action::Run:
        break;
    }
    SiteSettings siteSettings = siteSettingsFromEnvironment();
    siteSettings.commandLine = options.server;
    const SiteChoice site = chooseSite(siteSettings);
    if (!site.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(site.error));
        return kUsageExitStatus;
    }
    ScaleSettings scaleSettings = scaleSettingsFromEnvironment();
    scaleSettings.commandLine = options.scale;
    const ScaleChoice scale = chooseScale(scaleSettings);
    if (!scale.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(scale.error));
        return kUsageExitStatus;
    }
    LanguageSettings languageSettings = languageSettingsFromEnvironment();
    languageSettings.commandLine = options.language;
    const LanguageChoice language = chooseLanguage(languageSettings);
    if (!language.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(language.error));
        return kUsageExitStatus;
    }
    if (options.remember && !rememberSite(site.url))
        std::fprintf(stderr, "solvanto: could not store the site in %s; it is used for this run only\n",
                     qPrintable(siteSettings.preferencesFile));
    Api::setBaseUrl(site.url);
    DisplayScale::setUserFactor(scale.factor);

    // OpenGL, or Qt's software renderer where a GPU is missing.
    SoftwareRendering::chooseSceneGraph();
    // Small pictures (icons) share atlas textures. Qt sizes each atlas to the
    // screen's next power of two, 2048×2048 (16 MiB) on a 1080p screen, allocated
    // whole with the first picture; 512×512 (1 MiB) holds the icons. Posters stay
    // out (the size limit): each is drawn inside its card's rounded-cut layer, so
    // sharing a texture saves no draw call, and whether a poster landed in an
    // atlas depended on the order pictures arrived in, which changed the shader
    // variant the software renderer needs and missed its shader cache on the next
    // start. A value set by the user wins.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_SIZE_LIMIT"))
        qputenv("QSG_ATLAS_SIZE_LIMIT", "256");
    // Fewer shader compilations when the machine draws without a GPU.
    SoftwareRendering::configure();

    // Before the application object: the web view's initialisation requires it.
    PlatformServices::registerAll(PlatformServices::defaultServices());

    QGuiApplication app(argc, argv);
    // Desktops match the window to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.solvanto.Solvanto"));
    // The application object sets the user's locale; libmpv needs C numbers.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // One family for Chinese and Latin text alike, so that mixed lines share
    // their metrics and "2023" sits like "今年".
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QGuiApplication::setFont(font);
    // The interface's texts in the language chosen, before the first screen is built.
    QTranslator translator;
    if (!installInterfaceTranslator(app, translator, language.language))
        std::fprintf(stderr, "solvanto: the %s texts are missing from this build; showing the Chinese ones\n",
                     qPrintable(language.language));

    // Every control is drawn by the app itself: the plainest style loads fastest.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    ImageCache imageCache;
    // The disk cache for pictures, and only http/https pictures at all.
    imageCache.install(&engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    if (options.windowed) {
        // Set before the root window is completed, in place of its full-screen bindings.
        engine.setInitialProperties({{QStringLiteral("visibility"), int(QWindow::Windowed)},
                                     {QStringLiteral("width"), 1280},
                                     {QStringLiteral("height"), 720}});
    }
    engine.load(QUrl(QStringLiteral("qrc:/Solvanto/MyApp.qml")));
    if (loaded)
        loaded(engine);
    return app.exec();
}
