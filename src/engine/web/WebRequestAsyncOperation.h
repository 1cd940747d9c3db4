#pragma once
// What SendWebRequest() gives back: routines await it (`co_await operation`); it completes
// once, on a later frame, when its request has ended, and its progress follows the download.
#include <memory>

#include "engine/routine/AsyncOperation.h"
#include "engine/web/WebRequest.h"

namespace zef::engine {

class WebRequestAsyncOperation : public AsyncOperation {
  public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : mRequest(std::move(request)) {}

    const std::shared_ptr<WebRequest>& webRequest() const { return mRequest; }

  private:
    friend class WebFacility;
    void UpdateProgress() { SetProgress(mRequest->downloadProgress()); }

    std::shared_ptr<WebRequest> mRequest;
};

}  // namespace zef::engine
