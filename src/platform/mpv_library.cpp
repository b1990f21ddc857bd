/*
 * Opens libmpv at run time and fills a table of its functions, once per process. get() and
 * preload() both go through loadedOnce(), whose static keeps the outcome of load(), so a failed
 * load is not tried again. get() hands out the table only if load() succeeded; otherwise it logs
 * the error and returns nullptr.
 */
#include "mpv_library.h"

#include "common/debug_log.h"

#include <QLibrary>
#include <QThreadPool>

#include <atomic>

namespace {

struct Loaded {
    MpvLibrary table;
    // Set only once the names have resolved and the API version matches; until then the table may
    // be partly filled.
    bool ok = false;
    QString error;
};

// Fills slot; the first name that is missing is kept for the error.
template<typename Function> void resolve(QLibrary &library, Function &slot, const char *name, QString *missing)
{
    // The cast is unchecked: Function comes from the slot, so the name must be that of the slot's
    // own declaration.
    slot = reinterpret_cast<Function>(library.resolve(name));
    if (!slot && missing->isEmpty())
        *missing = QString::fromLatin1(name);
}

Loaded load()
{
    Loaded loaded;
    // The runtime package's soname first, then the development link.
    QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        // This also drops the version 2 given above; if both attempts fail, the error kept is this
        // one's.
        library.setFileName(QStringLiteral("mpv"));
        if (!library.load()) {
            loaded.error = library.errorString();
            return loaded;
        }
    }
    MpvLibrary &t = loaded.table;
    QString missing;
    resolve(library, t.client_api_version, "mpv_client_api_version", &missing);
    resolve(library, t.error_string, "mpv_error_string", &missing);
    resolve(library, t.create, "mpv_create", &missing);
    resolve(library, t.initialize, "mpv_initialize", &missing);
    resolve(library, t.terminate_destroy, "mpv_terminate_destroy", &missing);
    resolve(library, t.set_option_string, "mpv_set_option_string", &missing);
    resolve(library, t.command, "mpv_command", &missing);
    resolve(library, t.command_async, "mpv_command_async", &missing);
    resolve(library, t.get_property, "mpv_get_property", &missing);
    resolve(library, t.get_property_string, "mpv_get_property_string", &missing);
    resolve(library, t.free, "mpv_free", &missing);
    resolve(library, t.free_node_contents, "mpv_free_node_contents", &missing);
    resolve(library, t.set_property_async, "mpv_set_property_async", &missing);
    resolve(library, t.observe_property, "mpv_observe_property", &missing);
    resolve(library, t.wait_event, "mpv_wait_event", &missing);
    resolve(library, t.set_wakeup_callback, "mpv_set_wakeup_callback", &missing);
    resolve(library, t.render_context_create, "mpv_render_context_create", &missing);
    resolve(library, t.render_context_set_update_callback, "mpv_render_context_set_update_callback", &missing);
    resolve(library, t.render_context_render, "mpv_render_context_render", &missing);
    resolve(library, t.render_context_update, "mpv_render_context_update", &missing);
    resolve(library, t.render_context_free, "mpv_render_context_free", &missing);
    // Must come before the version check, which already calls through the table.
    if (!missing.isEmpty()) {
        loaded.error = QStringLiteral("%1 lacks %2").arg(library.fileName(), missing);
        return loaded;
    }
    // The library must speak the client API the app was built against.
    const unsigned long major = t.client_api_version() >> 16;
    // The major number sits above the low 16 bits: 0x20003 >> 16 is 2, so a differing minor
    // version passes.
    if (major != MPV_CLIENT_API_VERSION >> 16) {
        loaded.error = QStringLiteral("libmpv client API %1 does not match").arg(major);
        return loaded;
    }
    // Stays loaded for the rest of the run: cores and render contexts may live
    // until the very end.
    loaded.ok = true;
    // The local QLibrary ends here, but its destructor does not unload, so the table's pointers
    // stay valid.
    return loaded;
}

const Loaded &loadedOnce()
{
    // C++ runs this initialiser once, even with several threads: a get() arriving while
    // preload()'s worker is in load() waits for its result.
    static const Loaded loaded = load();
    return loaded;
}

} // namespace

const MpvLibrary *MpvLibrary::get()
{
    const Loaded &loaded = loadedOnce();
    if (loaded.ok)
        return &loaded.table;
    // Said once, by the thread that asks for the player (not the preloading one).
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        qCWarning(lcPlayer).nospace().noquote()
            << QStringLiteral("Video player: libmpv cannot be loaded: %1").arg(loaded.error);
    return nullptr;
}

void MpvLibrary::preload()
{
    static std::atomic<bool> started{false};
    if (started.exchange(true))
        return;
    // The result is ignored here; a failure stays unlogged until get() is called.
    QThreadPool::globalInstance()->start([] { loadedOnce(); });
}
