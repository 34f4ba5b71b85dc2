// Timed sequences: C++20 coroutines owned by a component.
//
//     Sequence Door::open() {
//         lamp->set_active(true);
//         co_await seconds(2);      // game time: frozen while the time scale is 0
//         co_await next_frame();
//         co_await slide();         // runs another sequence and waits for its end
//     }
//     start(open());                // from a component: runs at once up to the first wait
//
// A sequence ends when its body returns, when its component's object is destroyed or
// deactivated, or on stop_all(). `seconds(0)` resumes on the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace bw {

/// Shared state of a started sequence, seen by SequenceRef and the scheduler.
struct SequenceState {
    bool done = false;
};

/// What a suspended sequence waits for.
struct WaitRequest {
    enum class Kind { none, seconds, frame, sequence, child } kind = Kind::none;
    double seconds = 0;
    std::shared_ptr<SequenceState> other;
    std::coroutine_handle<> child;
};

class Sequence {
public:
    struct promise_type {
        WaitRequest request;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a Sequence runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle awaiting) {
        awaiting.promise().request = {WaitRequest::Kind::child, 0, nullptr, release()};
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// A started sequence, as returned by Component::start.
class SequenceRef {
public:
    SequenceRef() = default;
    explicit SequenceRef(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool is_running() const { return state_ && !state_->done; }
    const std::shared_ptr<SequenceState>& state() const { return state_; }

    bool await_ready() const noexcept { return !is_running(); }
    void await_suspend(Sequence::Handle awaiting) const {
        awaiting.promise().request = {WaitRequest::Kind::sequence, 0, state_, {}};
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceState> state_;
};

struct SecondsAwaiter {
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle awaiting) const {
        awaiting.promise().request = {WaitRequest::Kind::seconds, duration, nullptr, {}};
    }
    void await_resume() const noexcept {}
};

struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle awaiting) const {
        awaiting.promise().request = {WaitRequest::Kind::frame, 0, nullptr, {}};
    }
    void await_resume() const noexcept {}
};

/// Waits `s` seconds of game time (at least until the next frame).
inline SecondsAwaiter seconds(double s) {
    return {s};
}
/// Waits until the next frame.
inline FrameAwaiter next_frame() {
    return {};
}

}  // namespace bw
