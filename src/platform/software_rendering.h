#pragma once

#include <QProcessEnvironment>

// Settings for Mesa's software renderer (llvmpipe), which draws on machines
// without a GPU. By default it compiles every vertex shader variant with LLVM,
// and its disk cache does not keep them: 13 compilations before the home screen
// shows, about 25 ms each on a first start. A two-dimensional interface of a
// few thousand vertices a frame runs as well on Mesa's vertex interpreter.
// GPU drivers ignore the setting.
//
// The setting is meant for this process. A web page's helper, for one, draws a
// browser engine whose pages open faster with compiled vertex shaders, so it is
// started with environmentForChildren(): the environment this process was
// started with.
namespace SoftwareRendering {

// Picks what the scene graph draws with, before the first window: Qt's own
// software renderer where no GPU can draw the window (no render node under
// /dev/dri, LIBGL_ALWAYS_SOFTWARE, or a Wayland compositor that takes no GPU
// buffers), where OpenGL would be emulated by llvmpipe at a cost of shader
// compilations and about 60 MiB of compiler; OpenGL otherwise.
// QT_QUICK_BACKEND, when set, decides: "software" or OpenGL for anything else.
void chooseSceneGraph();

// What the session's Wayland compositor (WAYLAND_DISPLAY) accepts from its
// clients. One that offers neither linux-dmabuf nor wl_drm, such as Weston's
// headless back-end or a remote-desktop compositor, takes shared memory only:
// Mesa then answers OpenGL with llvmpipe even on a machine with a GPU, for
// the app's own windows and, through XWayland, for X11 ones alike.
enum class Compositor {
    None, // no Wayland session, or no answer from it
    GpuBuffers,
    SharedMemoryOnly,
};
Compositor waylandCompositor();
// Whether the scene graph draws (or will draw) with Qt's software renderer.
bool sceneGraphIsSoftware();

// Call before the application object, while no OpenGL context exists yet. A
// value the user set (DRAW_USE_LLVM) is left as it is.
void configure();

// The environment for a program this process starts: its own environment
// without what configure() added.
QProcessEnvironment environmentForChildren();

} // namespace SoftwareRendering
