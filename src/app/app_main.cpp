#include "app_main.h"

#include "platform/image_cache.h"
#include "platform/platform_services.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <clocale>

int runApp(int argc, char *argv[], const std::function<void(QQmlApplicationEngine &)> &loaded)
{
    QCoreApplication::setApplicationName(QStringLiteral("solvanto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SOLVANTO_VERSION));
    // The libmpv view renders through OpenGL, so the whole scene graph does.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    // Before the application object: the web view's initialisation requires it.
    PlatformServices::registerAll(PlatformServices::defaultServices());

    QGuiApplication app(argc, argv);
    // The application object sets the user's locale; libmpv needs C numbers.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // One family for Chinese and Latin text alike, so that mixed lines share
    // their metrics and "2023" sits like "今年".
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QGuiApplication::setFont(font);

    // Every control is drawn by the app itself: the plainest style loads fastest.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    ImageCache imageCache;
    engine.setNetworkAccessManagerFactory(&imageCache);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Solvanto/app/MyApp.qml")));
    if (loaded)
        loaded(engine);
    return app.exec();
}
