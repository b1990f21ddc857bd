/*
 * Chooses between software and OpenGL drawing for Qt Quick from the environment, the render nodes
 * and a brief query of the Wayland compositor, and sets a Mesa variable for this process. The
 * query's listener reports through a flag on the caller's stack, from which the compositor's kind
 * is derived. configure() and environmentForChildren() share a second flag, so a child loses the
 * variable only when it was added here.
 */
#include "software_rendering.h"

#include <QDir>
#include <QQuickWindow>
#include <QtGlobal>

#include <wayland-client.h>

namespace {

constexpr char kVertexShaderSetting[] = "DRAW_USE_LLVM";

// Whether configure() set the variable (rather than the user).
bool g_addedByUs = false;

} // namespace

namespace SoftwareRendering {

namespace {

bool hasGpu()
{
    const QString forced = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" in any case let the checks go on; another value, such as "1"
    // or even "no", means software.
    if (!forced.isEmpty() && forced != QLatin1String("0")
        && forced.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        return false;
    // Without QDir::System the device nodes, which are not regular files, would not be listed.
    if (QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
        return false;
    // Compositor::None passes, so in a plain X11 session the render node alone decides.
    return waylandCompositor() != Compositor::SharedMemoryOnly;
}

void noteGlobal(void *gpuBuffers, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    const QLatin1String name(interface);
    if (name == QLatin1String("zwp_linux_dmabuf_v1") || name == QLatin1String("wl_drm"))
        *static_cast<bool *>(gpuBuffers) = true;
}

void noteGlobalRemoved(void *, wl_registry *, uint32_t) { }

const wl_registry_listener kRegistryListener = {noteGlobal, noteGlobalRemoved};

} // namespace

Compositor waylandCompositor()
{
    // WAYLAND_SOCKET hands over a single connection, which is Qt's to take.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return Compositor::None;
    // A connection of its own, for one round trip: the compositor lists its
    // globals in answer to the registry request.
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return Compositor::None;
    bool gpuBuffers = false;
    wl_registry *registry = wl_display_get_registry(display);
    // Must come before the round trip, which dispatches the globals to noteGlobal(); the display
    // is disconnected before gpuBuffers goes out of scope.
    wl_registry_add_listener(registry, &kRegistryListener, &gpuBuffers);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return Compositor::None;
    return gpuBuffers ? Compositor::GpuBuffers : Compositor::SharedMemoryOnly;
}

void chooseSceneGraph()
{
    const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    const bool software = backend.isEmpty() ? !hasGpu() : backend == QLatin1String("software");
    if (software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else {
        QQuickWindow::setSceneGraphBackend(QString()); // an earlier choice of software undone
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
}

bool sceneGraphIsSoftware()
{
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

void configure()
{
    // A variable set to an empty value also counts as the user's.
    if (qEnvironmentVariableIsSet(kVertexShaderSetting))
        return;
    qputenv(kVertexShaderSetting, "0");
    g_addedByUs = true;
}

QProcessEnvironment environmentForChildren()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (g_addedByUs)
        environment.remove(QString::fromLatin1(kVertexShaderSetting));
    return environment;
}

} // namespace SoftwareRendering
