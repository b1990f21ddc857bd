#pragma once

#include <QString>
#include <mpv/client.h>
#include <mpv/render_gl.h>

// libmpv, opened on first use instead of linked: the library and the codec
// libraries it pulls in (about 180 shared objects, ~130 ms of loading and
// ~37 MiB resident) then cost nothing until a stream plays. Every libmpv call
// of the app goes through the table get() returns.
struct MpvLibrary {
    decltype(&mpv_client_api_version) client_api_version = nullptr;
    decltype(&mpv_error_string) error_string = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&mpv_set_option_string) set_option_string = nullptr;
    decltype(&mpv_command) command = nullptr;
    decltype(&mpv_command_async) command_async = nullptr;
    decltype(&mpv_get_property) get_property = nullptr;
    decltype(&mpv_get_property_string) get_property_string = nullptr;
    decltype(&mpv_free) free = nullptr;
    decltype(&mpv_free_node_contents) free_node_contents = nullptr;
    decltype(&mpv_set_property_async) set_property_async = nullptr;
    decltype(&mpv_observe_property) observe_property = nullptr;
    decltype(&mpv_wait_event) wait_event = nullptr;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&mpv_render_context_create) render_context_create = nullptr;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
    decltype(&mpv_render_context_render) render_context_render = nullptr;
    decltype(&mpv_render_context_update) render_context_update = nullptr;
    decltype(&mpv_render_context_free) render_context_free = nullptr;

    // The library, loaded by the first call from any thread (later callers wait
    // for it); nullptr when it is missing or speaks another client API (said
    // once in the debug log).
    static const MpvLibrary *get();
    // Starts loading it on a worker thread, so that a stream about to be chosen
    // does not wait for it; returns at once.
    static void preload();
};

// The loaded table, for code that runs only through a core or a render context
// (which exist only once the library is loaded).
inline const MpvLibrary &mpv()
{
    return *MpvLibrary::get();
}
