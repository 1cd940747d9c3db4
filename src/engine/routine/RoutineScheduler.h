#pragma once
// Runs the routines started on components: owns each started routine (and so its frames),
// resumes the due ones in the player's routine step, and stops them on request or when their
// component is deactivated or destroyed. Owned by the world; components reach it through
// Component::StartRoutine and its kin. Main thread only.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace zef::engine {

class AsyncOperation;
class Component;
class RoutineScheduler;

// One started routine. Frames of the routine and its children point at it; completion
// callbacks of operations hold it weakly, so a stopped routine is never woken.
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
    enum class Wait { Running, NextFrame, Operation };

    RoutineScheduler* scheduler = nullptr;
    RoutineHandle handle;
    const Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> suspended;  // the innermost frame to resume
    Wait wait = Wait::Running;
    std::int64_t suspendedInFrame = 0;
    std::uint64_t waitSerial = 0;  // tells a stale completion from the current wait
    bool operationDone = false;
    bool running = false;
    bool stopRequested = false;
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first suspension. A component that is not alive or
    // not on an active object gets an error in the log and an empty handle.
    RoutineHandle Start(const Component& owner, Routine routine);
    // Ends the routine now (or, when it is the one running, as soon as it suspends).
    // Unknown, finished and foreign handles are ignored.
    void Stop(const Component& owner, RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t count() const { return mTasks.size(); }

    // Called by the player: a new frame begins / the routine step of this frame.
    void BeginFrame() { ++mFrame; }
    void ResumeDue();

    // Called by the awaiters.
    void SuspendForNextFrame(RoutineTask& task, std::coroutine_handle<> frame);
    void SuspendForOperation(RoutineTask& task, std::coroutine_handle<> frame, AsyncOperation& operation);

  private:
    void Resume(const std::shared_ptr<RoutineTask>& task);
    void Finish(RoutineTask& task);
    bool IsDue(const RoutineTask& task) const;

    std::vector<std::shared_ptr<RoutineTask>> mTasks;
    std::uint64_t mNextId = 1;
    std::int64_t mFrame = 0;
};

}  // namespace zef::engine
