/*
 * Sorts noted events into two lists by whether a FrameScope is open, then hands both lists to the
 * listener when the scope closes and empties them.
 */
#include "engine/InputTape.h"

namespace engine {

InputTape::Listener* InputTape::listener_ = nullptr;

namespace {
std::vector<InputEvent> gBefore, gDuring;
bool gInFrame = false;
}  // namespace

// Events noted for an earlier listener are dropped, so the new one starts with empty lists.
void InputTape::listen(Listener* listener) {
    listener_ = listener;
    gBefore.clear();
    gDuring.clear();
}

void InputTape::noteHeard(const InputEvent& e) { (gInFrame ? gDuring : gBefore).push_back(e); }

InputTape::FrameScope::FrameScope(float realDeltaTime) : dt_(realDeltaTime) { gInFrame = listener_ != nullptr; }

InputTape::FrameScope::~FrameScope() {
    gInFrame = false;
    if (!listener_) return;
    listener_->frame(dt_, gBefore, gDuring);
    gBefore.clear();
    gDuring.clear();
}

}  // namespace engine
