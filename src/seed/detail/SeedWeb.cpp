/*
 * Runs one text GET as a coroutine: it sends the request, yields once a frame while publishing
 * progress, then turns the outcome into a body or an error. A send that throws and a transfer that
 * fails both end in the response's error field. After a successful send a scope guard owns the
 * disposal, so a finished and a stopped routine leave by the same path.
 */
#include "seed/detail/SeedWeb.h"

#include <exception>
#include <memory>

#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace zef::seed::detail {
namespace {

using zef::engine::WebRequest;

// Releases the request however the routine ends; a stopped routine thus aborts its transfer
// instead of leaving it running for nobody.
class RequestRelease {
  public:
    explicit RequestRelease(std::shared_ptr<WebRequest> request) : mRequest(std::move(request)) {}
    ~RequestRelease() { mRequest->Dispose(); }
    RequestRelease(const RequestRelease&) = delete;
    RequestRelease& operator=(const RequestRelease&) = delete;

  private:
    std::shared_ptr<WebRequest> mRequest;
};

// A handler that is absent or is no buffer casts to null and gives an empty body, not an error.
std::string BodyText(const WebRequest& request) {
    const auto buffer =
        std::dynamic_pointer_cast<zef::engine::DownloadHandlerBuffer>(request.downloadHandler());
    return buffer ? std::string(buffer->text()) : std::string();
}

}  // namespace

zef::engine::Routine GetText(std::string url, int timeoutSeconds, float& progress, TextResponse& response) {
    response = TextResponse();
    std::shared_ptr<WebRequest> request;
    std::shared_ptr<zef::engine::WebRequestAsyncOperation> operation;
    try {
        request = WebRequest::Get(std::move(url));
        request->SetTimeout(timeoutSeconds);
        operation = request->SendWebRequest();
    } catch (const std::exception& error) {
        response.error = error.what();
        // The guard below does not exist yet, so a request whose timeout or send threw is disposed
        // here; it is null when Get itself threw.
        if (request) request->Dispose();
        co_return;
    }
    const RequestRelease release(request);
    while (!operation->isDone()) {
        progress = request->downloadProgress();
        co_await zef::engine::NextFrame{};
    }
    // The loop ends without a last sample, so the final progress is written here.
    progress = request->downloadProgress();
    response.succeeded = request->result() == zef::engine::WebRequestResult::Success;
    if (response.succeeded) {
        response.text = BodyText(*request);
    } else {
        response.error = request->error();
    }
}

// An empty base gets the slash too: "" and "x" give "/x".
std::string JoinUrl(std::string_view base, std::string_view name) {
    std::string url(base);
    if (!url.ends_with('/')) url += '/';
    url += name;
    return url;
}

}  // namespace zef::seed::detail
