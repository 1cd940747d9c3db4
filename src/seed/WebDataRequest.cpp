/*
 * Runs a text GET in a coroutine for callers that poll. Run sets IsDone last, so whoever sees it
 * turn true finds the outcome already stored.
 */
#include "seed/WebDataRequest.h"

#include "seed/detail/SeedWeb.h"

namespace zef::seed {

zef::engine::Routine WebDataRequest::SendRequest(std::string url, int timeoutSeconds) {
    URL = std::move(url);
    return Run(shared_from_this(), timeoutSeconds);
}

zef::engine::Routine WebDataRequest::Run(std::shared_ptr<WebDataRequest> self, int timeoutSeconds) {
    self->IsDone = false;
    detail::TextResponse response;
    co_await detail::GetText(self->URL, timeoutSeconds, self->Progress, response);
    if (response.succeeded) {
        self->Error.clear();
        self->Text = std::move(response.text);
    } else {
        // Text is left alone here, so it may still hold an earlier request's body.
        self->Error = std::move(response.error);
    }
    self->IsDone = true;
}

}  // namespace zef::seed
