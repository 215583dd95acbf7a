/*
 * Bridges C-style browser callbacks to std::function objects held in function-local statics. A
 * frame or visibility event enters through a plain callback, which looks up the stored function
 * and calls it, so each function is stored before its callback is registered. The JavaScript
 * bodies handle storage, vibration and the renderer's name.
 */
#include "platform/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

namespace platform::web {
namespace {

std::function<bool()>& frameFunction() {
    static std::function<bool()> f;
    return f;
}

std::function<void(bool)>& visibilityFunction() {
    static std::function<void(bool)> f;
    return f;
}

// The stored function must not be empty here. Its first false cancels the loop, so no further
// frames are asked for.
void callFrame() {
    if (!frameFunction()()) emscripten_cancel_main_loop();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (visibilityFunction()) visibilityFunction()(e->hidden != 0);
    return EM_FALSE;
}

// The page (index.html) mounts IndexedDB on the settings folder and fills it before main runs.
EM_JS(void, syncStorage, (), {
    if (typeof IDBFS === 'undefined' || !Module.settingsMounted) return;
    FS.syncfs(false, function(err) {
        if (err) console.warn('warning: the settings could not be kept in the browser storage: ' + err);
    });
});

EM_JS(void, vibrateFor, (int milliseconds), {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
});

// The string is allocated on the C heap, so the caller must free it. Without a context or the
// extension it is empty, not null.
EM_JS(char*, unmaskedRenderer, (), {
    const gl = Module.ctx;
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
    return stringToNewUTF8(String(name || ""));
});

}  // namespace

void runFrames(std::function<bool()> frame) {
    frameFunction() = std::move(frame);
    // 0: the display's own rate (requestAnimationFrame); true: main's stack stays as it is.
    emscripten_set_main_loop(callFrame, 0, true);
    // The call above leaves by a JavaScript exception, so control does not get here, as
    // [[noreturn]] demands.
    __builtin_unreachable();
}

void onVisibilityChange(std::function<void(bool)> changed) {
    visibilityFunction() = std::move(changed);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}

void persistIfChanged(const std::string& path) {
    static struct stat last{};
    struct stat now{};
    if (path.empty() || ::stat(path.c_str(), &now) != 0) return;
    // `last` starts zeroed and is shared by all paths, so the first call that finds a file
    // normally syncs.
    if (now.st_ino == last.st_ino && now.st_mtime == last.st_mtime && now.st_size == last.st_size) return;
    last = now;
    syncStorage();
}

std::string graphicsRenderer() {
    char* name = unmaskedRenderer();
    std::string text = name;
    std::free(name);
    return text;
}

void vibrate(int milliseconds) { vibrateFor(milliseconds); }

}  // namespace platform::web

#endif
