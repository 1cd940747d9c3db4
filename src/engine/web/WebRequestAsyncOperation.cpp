/*
 * Holds callbacks until the request ends, then runs each one once, in the order they were
 * registered.
 */
#include "engine/web/WebRequestAsyncOperation.h"

namespace zef::engine {

void WebRequestAsyncOperation::OnCompleted(std::function<void()> callback) {
    if (mDone) {
        callback();
        return;
    }
    mCallbacks.push_back(std::move(callback));
}

void WebRequestAsyncOperation::Complete() {
    mDone = true;
    // Taken out first, so a callback may register another, which runs at once because mDone is
    // set.
    auto callbacks = std::move(mCallbacks);
    mCallbacks.clear();
    for (auto& callback : callbacks) callback();
}

}  // namespace zef::engine
