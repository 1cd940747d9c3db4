/*
 * Drives started coroutines through one task per root routine. Start runs a routine to its first
 * suspension; the awaiter it stops on records in the task which frame to wake and what it waits
 * for, and ResumeDue later wakes the tasks whose wait is over. Awaited children share their root's
 * task, so the innermost suspended frame stands for the whole await chain. Next-frame waits are
 * measured against mFrame, so they come due only after BeginFrame has advanced it.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/EngineLog.h"
#include "engine/object/GameObject.h"
#include "engine/routine/AsyncOperation.h"

namespace zef::engine {

namespace {
RoutineTask& TaskOf(Routine::Handle frame) {
    RoutineTask* task = frame.promise().task;
    if (task == nullptr) throw std::logic_error("a routine can only wait when started with StartRoutine");
    return *task;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->SuspendForNextFrame(task, routine);
}

void AsyncOperation::Awaiter::await_suspend(Routine::Handle routine) {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->SuspendForOperation(task, routine, operation);
}

RoutineScheduler::~RoutineScheduler() {
    // Frames go before the tasks they point at; a frame's destructors may still stop others.
    const std::vector<std::shared_ptr<RoutineTask>> tasks = std::move(mTasks);
    mTasks.clear();
    for (const auto& task : tasks) task->root = Routine();
}

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    // An empty or finished routine has nothing to resume, and the code below needs a live frame
    // behind mHandle.
    if (routine.done()) return {};
    if (!owner.IsAlive() || !owner.gameObject()->activeInHierarchy()) {
        EngineLog::Error("Routine couldn't be started because the game object '" + owner.name() +
                         "' is inactive or destroyed");
        return {};
    }
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    task->handle = {mNextId++};
    task->owner = &owner;
    task->suspended = routine.mHandle;
    // Must be set before the first resume, because awaiters find the task through the promise and
    // children copy it from their parent.
    routine.mHandle.promise().task = task.get();
    task->root = std::move(routine);
    mTasks.push_back(task);
    Resume(task);
    // The routine may already have ended inside Resume; the handle is still non-empty then, but
    // IsRunning answers false for it.
    return task->handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    task->wait = RoutineTask::Wait::Running;
    task->running = true;
    task->suspended.resume();
    task->running = false;
    if (!task->stopRequested && !task->root.done()) return;
    // Read before Finish destroys the promise that holds it. A child's exception gets here only if
    // the awaiting routine lets it escape, and a routine that was asked to stop drops its failure
    // unlogged.
    const std::exception_ptr failure = task->stopRequested ? nullptr : task->root.mHandle.promise().exception;
    Finish(*task);
    if (failure) EngineLog::Exception(failure);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Out of the list before the frame goes: destroying it may stop other routines.
    const std::shared_ptr<RoutineTask> keep = task.shared_from_this();
    std::erase(mTasks, keep);
    task.root = Routine();
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
    const auto it = std::find_if(mTasks.begin(), mTasks.end(), [&](const std::shared_ptr<RoutineTask>& task) {
        return task->handle == handle && task->owner == &owner;
    });
    if (it == mTasks.end()) return;
    if ((*it)->running) {
        (*it)->stopRequested = true;  // destroying a running frame would pull it from under itself
    } else {
        Finish(**it);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Handles are collected first because Stop erases from mTasks, and destroying one frame may
    // stop further routines; a handle already gone by its turn is ignored.
    std::vector<RoutineHandle> handles;
    for (const auto& task : mTasks) {
        if (task->owner == &owner) handles.push_back(task->handle);
    }
    for (RoutineHandle handle : handles) Stop(owner, handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(mTasks.begin(), mTasks.end(), [&](const std::shared_ptr<RoutineTask>& task) {
        // A routine that stopped itself counts as ended at once, though its frame lives on until
        // it next suspends.
        return task->handle == handle && !task->stopRequested;
    });
}

bool RoutineScheduler::IsDue(const RoutineTask& task) const {
    switch (task.wait) {
        case RoutineTask::Wait::NextFrame:
            // A wait begun in frame 5 is due from frame 6, so a routine started earlier in a frame
            // is not resumed again by that frame's step.
            return task.suspendedInFrame < mFrame;
        case RoutineTask::Wait::Operation:
            return task.operationDone;
        case RoutineTask::Wait::Running:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    if (mTasks.empty()) return;
    // Routines started during the step run to their first suspension at once and wait for
    // the next step; the snapshot keeps the loop valid while tasks come and go.
    const std::vector<std::shared_ptr<RoutineTask>> snapshot = mTasks;
    for (const auto& task : snapshot) {
        // Checked at each turn, since an earlier routine in the snapshot may have stopped this
        // one; Finish leaves its root empty, which reads as done.
        if (!task->root.done() && !task->stopRequested && IsDue(*task)) Resume(task);
    }
}

void RoutineScheduler::SuspendForNextFrame(RoutineTask& task, std::coroutine_handle<> frame) {
    task.suspended = frame;
    task.wait = RoutineTask::Wait::NextFrame;
    task.suspendedInFrame = mFrame;
}

void RoutineScheduler::SuspendForOperation(RoutineTask& task, std::coroutine_handle<> frame,
                                           AsyncOperation& operation) {
    task.suspended = frame;
    task.wait = RoutineTask::Wait::Operation;
    task.operationDone = false;
    // The flag is cleared and the serial raised before registering, because OnCompleted calls back
    // at once on a finished operation. The callback only sets the flag; the routine itself resumes
    // from ResumeDue, not from inside Complete().
    const std::uint64_t serial = ++task.waitSerial;
    operation.OnCompleted([weak = task.weak_from_this(), serial] {
        if (const auto waiting = weak.lock(); waiting && waiting->waitSerial == serial)
            waiting->operationDone = true;
    });
}

}  // namespace zef::engine
