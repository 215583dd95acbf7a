/*
 * Turns SDL events into pointer, button and key state for the engine, edits for the focused text
 * field, and flags for the frame loop. handle() sorts each event by type; mouse and finger presses
 * then meet in press(), key presses and releases in key(). finger_ and mouseDown_ carry over from
 * event to event who holds the button, which is how repeated or unrelated events are dropped. The
 * request flags are only ever set to true here, so clearing them is up to the caller.
 * syncTextInput() works apart from the events: it compares the current focus with textInputOn_.
 */
#include "platform/InputRouter.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <SDL.h>

#include <cmath>

namespace platform {
namespace {

using engine::UI::focusedInput;

// The editing keys of a focused text field.
void editKey(const engine::Scene& scene, SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE: engine::UI::editText(scene, engine::TextEdit::Backspace); break;
        case SDLK_DELETE: engine::UI::editText(scene, engine::TextEdit::Delete); break;
        case SDLK_LEFT: engine::UI::editText(scene, engine::TextEdit::Left); break;
        case SDLK_RIGHT: engine::UI::editText(scene, engine::TextEdit::Right); break;
        case SDLK_HOME: engine::UI::editText(scene, engine::TextEdit::Home); break;
        case SDLK_END: engine::UI::editText(scene, engine::TextEdit::End); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: engine::UI::editText(scene, engine::TextEdit::Commit); break;
        default: break;
    }
}

// Leaves `out` unset when it returns false, so the caller may read the key only after a true
// result.
bool gameKey(SDL_Keycode k, engine::Key& out) {
    switch (k) {
        case SDLK_SPACE: out = engine::Key::Space; return true;
        case SDLK_ESCAPE: out = engine::Key::Escape; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = engine::Key::Return; return true;
        case SDLK_BACKSPACE: out = engine::Key::Backspace; return true;
        case SDLK_F11: out = engine::Key::F11; return true;
        case SDLK_LEFT: out = engine::Key::Left; return true;
        case SDLK_RIGHT: out = engine::Key::Right; return true;
        case SDLK_UP: out = engine::Key::Up; return true;
        case SDLK_DOWN: out = engine::Key::Down; return true;
        default: return false;
    }
}

}  // namespace

// The pointer moves before the button changes, because a finger gives no hover motion first: in
// the other order a touch would go down at the previous position. The click is sent on release, at
// the release point.
void InputRouter::press(const engine::Vec2& at, bool down, engine::Scene& scene) {
    engine::Input::setPointer(at);
    engine::Input::pushButton("Fire1", down);
    if (!down) engine::UI::dispatchClick(scene, at);
}

void InputRouter::key(int keycode, bool down, engine::Scene& scene, WindowRequests& requests) {
    // Sampled once, before any edit runs. The Esc that closes a field therefore still counts as
    // editing further down and does not also ask to leave the match.
    const bool editing = down && focusedInput(scene);
    if (editing) editKey(scene, keycode);
    // Esc while typing closes the field, keeping the text, as a phone's back key closes its
    // keyboard first; only a second Esc leaves.
    if (editing && keycode == SDLK_ESCAPE) engine::UI::editText(scene, engine::TextEdit::Commit);
    if (down && keycode == SDLK_ESCAPE && !editing) requests.leaveMatch = true;
    if (down && keycode == SDLK_F11) requests.toggleFullscreen = true;
    engine::Key k;
    // Reached for presses and releases alike, with or without a focused field, so a key that went
    // down before a field took focus still gets its release.
    if (gameKey(keycode, k)) engine::Input::pushKey(k, down);
}

void InputRouter::handle(const SDL_Event& e, engine::Scene& scene, WindowRequests& requests) {
    switch (e.type) {
        // Whatever takes the window away from the player ends the typing in a field, keeping it.
        case SDL_QUIT:
            engine::UI::endEditing(scene);
            requests.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine::UI::endEditing(scene);
            requests.pause = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND: requests.resume = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                engine::UI::endEditing(scene);
                requests.pause = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                requests.resume = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                engine::Input::setPointer(map_.fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL synthesises from touches are skipped, since the finger cases
            // already handle the touch and it would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only a change of state passes: a second down, or an up whose down was never taken,
            // does not reach the engine.
            if (down == mouseDown_) break;
            mouseDown_ = down;
            press(map_.fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), down, scene);
            break;
        }
        case SDL_FINGERDOWN:
            // The first finger owns the button until it lifts. Further fingers are ignored, and
            // one still resting on the screen when the owner lifts does not take over; it has to
            // touch down again.
            if (finger_ < 0 && !mouseDown_) {
                finger_ = static_cast<int64_t>(e.tfinger.fingerId);
                press(map_.fromFinger(e.tfinger.x, e.tfinger.y), true, scene);
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) == finger_)
                engine::Input::setPointer(map_.fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) == finger_) {
                finger_ = -1;
                press(map_.fromFinger(e.tfinger.x, e.tfinger.y), false, scene);
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeats bypass key(), so holding F11 toggles once, and holding the Esc that
            // closed a field does not go on to leave the match.
            if (!e.key.repeat)
                key(e.key.keysym.sym, true, scene, requests);
            else if (focusedInput(scene))
                editKey(scene, e.key.keysym.sym);  // held keys repeat their edit
            break;
        case SDL_KEYUP: key(e.key.keysym.sym, false, scene, requests); break;
        case SDL_TEXTINPUT:
            if (focusedInput(scene)) engine::UI::typeText(scene, e.text.text);
            break;
        case SDL_TEXTEDITING:
            if (focusedInput(scene)) engine::UI::composeText(scene, e.edit.text);
            break;
        default: break;
    }
}

void InputRouter::syncTextInput(const engine::Scene& scene) {
    const engine::TextInput* in = focusedInput(scene);
    // Acts only when focus and SDL's state differ, so calling this every frame costs no repeated
    // SDL calls. The rectangle is handed over before text input starts, so that it is known when a
    // keyboard opens.
    if (in && !textInputOn_) {
        // The on-screen keyboard and the input method's window keep clear of the field.
        const engine::Rect r = fieldRect(scene, *in);
        SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
        textInputOn_ = true;
    } else if (!in && textInputOn_) {
        SDL_StopTextInput();
        textInputOn_ = false;
    }
}

// Finds the field by its address in a fresh layout of the scene, in screen pixels, and converts
// that to window coordinates. A field the layout does not contain yields a default Rect.
engine::Rect InputRouter::fieldRect(const engine::Scene& scene, const engine::TextInput& in) const {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (const engine::UI::Placed& p : engine::UI::layout(scene, w, h))
        if (p.element == &in) return map_.toWindow(p.rect);
    return {};
}

}  // namespace platform
