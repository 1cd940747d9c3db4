#include "engine/routine/AsyncOperation.h"

#include <algorithm>

#include "engine/log/EngineLog.h"

namespace zef::engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (mDone) {
        CallLoggingExceptions(callback);
        return;
    }
    mCallbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    if (!mDone) mProgress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
    if (mDone) return;
    mDone = true;
    mProgress = 1;
    // Moved out first: a callback may add another (which then runs at once).
    const std::vector<std::function<void()>> callbacks = std::move(mCallbacks);
    mCallbacks.clear();
    for (const auto& callback : callbacks) CallLoggingExceptions(callback);
}

}  // namespace zef::engine
