/*
 * Ties each coroutine to a shared state that outlives its frame, and records there when a waiting
 * routine may resume and whether it has finished.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace engine {

Routine Routine::promise_type::get_return_object() {
    state->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
    return Routine(state);
}

// Suspending here keeps the frame alive after the body ends, so the stored handle stays valid
// until someone destroys it.
coro::suspend_always Routine::promise_type::final_suspend() noexcept {
    state->finished = true;
    return {};
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a timed routine stopped: ") + e.what());
    } catch (...) {
        Log::error("a timed routine stopped on an unknown error");
    }
    state->finished = true;
}

Routine::~Routine() {
    if (state_ && state_->handle) {
        auto h = state_->handle;
        // Cleared before destroy, so nothing run by the frame's destructors finds a dying handle
        // in the state.
        state_->handle = {};
        state_->finished = true;
        h.destroy();
    }
}

void WaitSeconds::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    s.wakeTime = Time::timeAsDouble() + static_cast<double>(seconds);
    // Even wait(0) holds until the next frame.
    s.wakeFrame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    s.wakeTime = 0;
    s.wakeFrame = Time::frameCount() + 1;
}

}  // namespace engine
