// The browser build's ties to its page (compiled only there): the frame loop handed to the
// browser, which calls it once per display frame; the page going hidden or visible, as an app
// goes to the background on a phone; the settings folder kept in the browser's storage; and
// the phone's vibrator.
#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>
#include <string>

namespace platform::web {

// Hands `frame` to the browser, which calls it every display frame until it returns false.
// Never returns: the page lives on after main's last line.
[[noreturn]] void runFrames(std::function<bool()> frame);

// Calls `changed(hidden)` whenever the page is hidden or shown again.
void onVisibilityChange(std::function<void(bool hidden)> changed);

// Copies the settings folder to the browser's storage when the file at `path` has changed
// since the last call (one IndexedDB transaction: a reload keeps the old copy or the new).
void persistIfChanged(const std::string& path);

// The graphics the browser draws with ("ANGLE (..., SwiftShader ...)" on a software
// rasteriser), where it tells; WebGL's own GL_RENDERER is always "WebKit WebGL".
std::string graphicsRenderer();

// Vibrates for `milliseconds` where the browser can, silently nothing where it cannot.
void vibrate(int milliseconds);

}  // namespace platform::web

#endif
