#pragma once
// Routines: C++20 coroutines that a component starts and the player resumes over frames.
//
//   Routine Blink(Component& self) {
//       co_await NextFrame{};             // resumes in the routine step of the next frame
//       co_await *request;                // an AsyncOperation: resumes once it has completed
//       co_await FadeOut(self);           // a child routine; its exception is rethrown here
//   }
//   handle = component->StartRoutine(Blink(*component));
//
// A `Routine` is move-only and owns its coroutine frame; destroying it (stopping the routine)
// destroys the frame, and with it the frames of the children it awaits, so nothing after the
// suspension point runs and the callbacks it captured are never called. A routine starts
// when it is handed to StartRoutine or awaited, not when it is made. Main thread only.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace zef::engine {

struct RoutineTask;

class Routine {
  public:
    struct promise_type {
        promise_type() { ++sLiveFrames; }
        ~promise_type() { --sLiveFrames; }
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // A finished child hands control straight back to the routine awaiting it.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                const std::coroutine_handle<> parent = self.promise().continuation;
                return parent ? parent : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr exception;
        RoutineTask* task = nullptr;  // the started routine this frame runs for
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine() { Reset(); }

    // True for an empty routine and for one that has run to its end.
    bool done() const { return !mHandle || mHandle.done(); }
    // Coroutine frames of routines that exist right now, for leak checks in tests.
    static std::int64_t LiveFrames() { return sLiveFrames; }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return child.done(); }
        Handle await_suspend(Handle parent) noexcept {
            child.mHandle.promise().continuation = parent;
            child.mHandle.promise().task = parent.promise().task;
            return child.mHandle;
        }
        void await_resume() const {
            if (child.mHandle && child.mHandle.promise().exception) {
                std::rethrow_exception(child.mHandle.promise().exception);
            }
        }
    };
    ChildAwaiter operator co_await() & noexcept { return {*this}; }
    ChildAwaiter operator co_await() && noexcept { return {*this}; }

  private:
    friend class RoutineScheduler;

    explicit Routine(Handle handle) : mHandle(handle) {}
    void Reset();

    Handle mHandle;
    static inline std::int64_t sLiveFrames = 0;
};

// `co_await NextFrame{}` resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

inline Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Reset();
        mHandle = other.mHandle;
        other.mHandle = {};
    }
    return *this;
}

inline void Routine::Reset() {
    if (mHandle) mHandle.destroy();
    mHandle = {};
}

}  // namespace zef::engine
