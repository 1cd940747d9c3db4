#pragma once
// An engine operation that finishes on a later frame (web requests, asset loads). A subclass
// reports progress and calls Complete() once, on the main thread; then the completion
// callbacks run and routines awaiting it (`co_await operation`) resume in the next routine
// step. The operation must outlive the routines awaiting it; awaiting a shared pointer to one
// keeps it alive for the wait.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/routine/Routine.h"

namespace zef::engine {

class AsyncOperation {
  public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return mDone; }
    // 0 to 1; 1 once done.
    float progress() const { return mProgress; }
    // Called once at completion, or at once when already done. An exception out of a
    // callback is logged and the other callbacks still run.
    void OnCompleted(std::function<void()> callback);

    struct Awaiter {
        AsyncOperation& operation;
        bool await_ready() const noexcept { return operation.isDone(); }
        void await_suspend(Routine::Handle routine);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() noexcept { return {*this}; }

  protected:
    void SetProgress(float progress);
    // Marks it done (a second call does nothing) and runs the completion callbacks.
    void Complete();

  private:
    bool mDone = false;
    float mProgress = 0;
    std::vector<std::function<void()>> mCallbacks;
};

// Keeps the operation alive for as long as the routine waits on it.
template <typename T>
requires std::is_base_of_v<AsyncOperation, T>
auto operator co_await(std::shared_ptr<T> operation) {
    struct SharedAwaiter {
        std::shared_ptr<T> operation;
        bool await_ready() const noexcept { return operation->isDone(); }
        void await_suspend(Routine::Handle routine) {
            AsyncOperation::Awaiter{*operation}.await_suspend(routine);
        }
        void await_resume() const noexcept {}
    };
    return SharedAwaiter{std::move(operation)};
}

}  // namespace zef::engine
