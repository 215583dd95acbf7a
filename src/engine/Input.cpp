/*
 * Turns events that arrive at any moment into a state that holds still for a whole frame. Feeding
 * calls note the event on the tape and queue it, sample() applies at most one queued change to
 * each button or key, and the getters read the result. The pointer has no queue: the last position
 * fed before a sample wins.
 */
#include "engine/Input.h"

#include "engine/InputTape.h"

namespace engine {

std::map<std::string, Input::State> Input::buttons_;
std::map<Key, Input::State> Input::keys_;
Vec2 Input::pointer_{0, 0};
Vec2 Input::pendingPointer_{0, 0};

int Screen::width_ = 540;
int Screen::height_ = 960;

namespace {

// Finds without inserting, so asking about a button or key that was never fed answers false and
// adds no entry.
template <typename Map, typename Id>
const auto* lookup(const Map& map, const Id& id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// Applies the first queued change of one button, so it changes at most once per frame and a
// press and release queued before the same frame take two frames to show.
template <typename State>
void advance(State& state) {
    state.down = false;
    state.up = false;
    while (!state.pending.empty()) {
        const bool pressed = state.pending.front();
        state.pending.pop_front();
        if (pressed == state.held) continue;  // a repeat of the current state changes nothing
        state.held = pressed;
        state.down = pressed;
        state.up = !pressed;
        return;
    }
}

template <typename State>
void enqueue(State& state, bool pressed) {
    // Compared with the state the queue will end in, not the one held now: with the button up and
    // a press waiting, a second press is dropped but a release is kept.
    const bool last = state.pending.empty() ? state.held : state.pending.back();
    if (pressed != last) state.pending.push_back(pressed);
}

}  // namespace

bool Input::getButton(const std::string& name) {
    const State* s = lookup(buttons_, name);
    return s && s->held;
}

bool Input::getButtonDown(const std::string& name) {
    const State* s = lookup(buttons_, name);
    return s && s->down;
}

bool Input::getButtonUp(const std::string& name) {
    const State* s = lookup(buttons_, name);
    return s && s->up;
}

bool Input::getKey(Key k) {
    const State* s = lookup(keys_, k);
    return s && s->held;
}

bool Input::getKeyDown(Key k) {
    const State* s = lookup(keys_, k);
    return s && s->down;
}

void Input::pushButton(const std::string& name, bool down) {
    // Noted before queueing, so the tape is also told of repeats that enqueue() drops.
    InputTape::note(InputEvent::Kind::Button, name, down);
    enqueue(buttons_[name], down);
}

void Input::pushKey(Key k, bool down) {
    InputTape::note(InputEvent::Kind::Key, static_cast<int>(k), down);
    enqueue(keys_[k], down);
}

void Input::setPointer(const Vec2& screenPixels) {
    InputTape::note(InputEvent::Kind::Pointer, screenPixels);
    pendingPointer_ = screenPixels;
}

void Screen::setSize(int w, int h) {
    if (w == width_ && h == height_) return;
    InputTape::note(InputEvent::Kind::Size, Vec2(static_cast<float>(w), static_cast<float>(h)));
    width_ = w;
    height_ = h;
}

void Input::reset() {
    buttons_.clear();
    keys_.clear();
    pointer_ = Vec2{0, 0};
    pendingPointer_ = Vec2{0, 0};
}

void Input::sample() {
    for (auto& [name, state] : buttons_) advance(state);
    for (auto& [key, state] : keys_) advance(state);
    pointer_ = pendingPointer_;
}

}  // namespace engine
