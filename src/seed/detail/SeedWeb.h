#pragma once
// The text GET that every network routine of the library runs, and the joining of a base
// address with a file name. Library-internal; main thread only.
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"

namespace zef::seed::detail {

struct TextResponse {
    bool succeeded = false;
    std::string text;   // the body, as it came, after a successful answer
    std::string error;  // why it failed, otherwise
};

// Sends a GET of `url` limited to `timeoutSeconds`, writes its download progress to `progress`
// every frame until it ends, then fills `response` and releases the request. A request that
// cannot even be sent (an address that is not http, https or file) fails the same way. Both
// references must outlive the routine; stopping it aborts the request.
zef::engine::Routine GetText(std::string url, int timeoutSeconds, float& progress, TextResponse& response);

// `base` + "/" + `name`, without doubling a slash that `base` already ends with.
std::string JoinUrl(std::string_view base, std::string_view name);

}  // namespace zef::seed::detail
