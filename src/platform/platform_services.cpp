#include "platform_services.h"

#include "common/debug_log.h"
#include "platform/image_cache.h"
#include "platform/preferences.h"
#include "platform/software_rendering.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <exception>

namespace PlatformServices {

namespace {

QString ensureLocation(QStandardPaths::StandardLocation location, const char *what)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QDir().mkpath(path))
        return QStringLiteral("no writable %1 folder").arg(QLatin1String(what));
    return {};
}

// Whether Qt will run on X11 (xcb), decided as Qt decides before it can be
// asked: the -platform argument, QT_QPA_PLATFORM, then the session's type.
// Unsure counts as not X11.
bool surelyX11()
{
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    QByteArray platform;
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
            if (arguments.at(i) == "-platform" || arguments.at(i) == "--platform")
                platform = arguments.at(i + 1);
        }
    }
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland")
           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

std::vector<Service> defaultServices()
{
    return {
        {QStringLiteral("locations"),
         [] {
        const QString config = ensureLocation(QStandardPaths::AppConfigLocation, "config");
        return config.isEmpty() ? ensureLocation(QStandardPaths::CacheLocation, "cache") : config;
         }},
        {QStringLiteral("preferences"),
         [] {
        return Preferences::instance().open() ? QString() : QStringLiteral("the preferences file cannot be opened");
         }},
        {QStringLiteral("image_cache"), [] { return ImageCache::prepareStorage(); }},
        {QStringLiteral("url_launcher"), [] { return QString(); }},
        {QStringLiteral("video_player"),
         [] {
        // Registered lightly: libmpv is opened (and its client API checked)
        // when the first detail screen or player asks for it, see MpvLibrary.
        return QString();
         }},
        {QStringLiteral("wake_lock"),
         [] {
        // Without a session bus the wake lock is quietly unavailable; not a failure.
        if (!QDBusConnection::sessionBus().isConnected())
            qCWarning(lcPlatform).nospace().noquote()
                << QStringLiteral("Wake lock: no D-Bus session bus; the screen may blank during playback");
        return QString();
         }},
        {QStringLiteral("web_view"),
         [] {
        // Registered lightly: nothing of the web engine is loaded here. On
        // X11 a web episode's page runs in a helper process of its own
        // (WebPageProcess); elsewhere the engine's libraries (a whole
        // browser: 19 shared objects, ~70 ms of CPU at start and ~20 MiB
        // resident) come in with the first web episode's view, through
        // the QML import of its component. What cannot wait is that the
        // view's OpenGL context shares with the scene graph's: that is
        // settled before the application object, which then creates the
        // shared context the engine looks for when it starts.
        if (QCoreApplication::instance())
            return QStringLiteral("too late: the application object already exists");
        // A scene graph that draws without OpenGL has no context to share,
        // and on X11 the shared one would load the OpenGL driver for
        // nothing. A page shown in this process needs it all the same:
        // the engine reads the shared context's format as it starts, even
        // when it draws in software, and crashes without one.
        if (!SoftwareRendering::sceneGraphIsSoftware() || !surelyX11())
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return QString();
         }},
        };
}

QStringList registerAll(const std::vector<Service> &services)
{
    QStringList registered;
    for (const Service &service : services) {
        QString error;
        try {
            error = service.registerService();
        } catch (const std::exception &exception) {
            error = QString::fromUtf8(exception.what());
        } catch (...) {
            error = QStringLiteral("unknown error");
        }
        if (error.isEmpty()) {
            registered.append(service.name);
            continue;
        }
        qCWarning(lcPlatform).nospace().noquote()
            << QStringLiteral("Failed to register %1: %2. The app may not function as expected "
                              "until %1 is removed from the build.")
                   .arg(service.name, error);
    }
    return registered;
}

} // namespace PlatformServices
