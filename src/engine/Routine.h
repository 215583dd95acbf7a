// Timed routines: C++20 coroutines that wait in game time.
//
//   Routine IGenerateBall() { co_await wait(0.5f); spawn(); }
//   handle = startRoutine(IGenerateBall());
//
// `wait(s)` waits s seconds of scaled game time (a time scale of 0.8 stretches 0.5 s to
// 0.625 s of real time); `nextFrame()` resumes on the next frame. A routine never resumes in
// the frame in which it suspended. The first step runs at once, inside startRoutine.
// Routines resume in step 4 of the frame (see Engine.h), in the order they were started.
// An exception thrown inside a routine is logged and ends that routine only.
#pragma once

#include <cstdint>
#include <memory>

// The browser build's C++ library (emscripten 3.1.6) still keeps the coroutine types under
// std::experimental, where its compiler finds them too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}
#endif

namespace engine {

class Behaviour;

struct RoutineState {
    coro::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    double wakeTime = 0;       // scaled game time at which a wait() ends
    int64_t wakeFrame = 0;     // earliest frame to resume in
    bool running = false;      // inside resume() right now
    bool finished = false;     // ran to its end or was stopped
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object();
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();
    };
    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine(const Routine&) = delete;
    ~Routine();
    std::shared_ptr<RoutineState> release() { return std::move(state_); }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// What startRoutine returns: stop it with Behaviour::stopRoutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->finished; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline NextFrame nextFrame() { return {}; }

}  // namespace engine
