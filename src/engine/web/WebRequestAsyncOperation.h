#pragma once
// What SendWebRequest() gives back: routines await it; it completes once, when its request
// has ended, with the request still reachable through it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/web/WebRequest.h"

namespace zef::engine {

class WebRequestAsyncOperation {
  public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : mRequest(std::move(request)) {}

    const std::shared_ptr<WebRequest>& webRequest() const { return mRequest; }
    bool isDone() const { return mDone; }
    float progress() const { return mRequest->downloadProgress(); }
    // Runs `callback` when the operation completes (at once when it already has).
    void OnCompleted(std::function<void()> callback);

  private:
    friend class WebFacility;
    void Complete();

    std::shared_ptr<WebRequest> mRequest;
    bool mDone = false;
    std::vector<std::function<void()>> mCallbacks;
};

}  // namespace zef::engine
