/*
 * Fetches the server's version file in a coroutine and leaves the outcome in the request object.
 * Run works through a shared pointer to that object, so the request survives the suspension even
 * if its owner lets go of it.
 */
#include "seed/VersionRequest.h"

#include <exception>

#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"
#include "seed/detail/SeedWeb.h"

namespace zef::seed {

zef::engine::Routine VersionRequest::SendRequest(Callback callback) {
    // shared_from_this throws std::bad_weak_ptr when no shared pointer holds the object.
    return Run(shared_from_this(), std::move(callback));
}

std::string VersionRequest::URL() {
    const SeedSetting& setting = SeedSystem::GetSetting();
    return detail::JoinUrl(setting.Url, setting.VersionFileName + ".json");
}

zef::engine::Routine VersionRequest::Run(std::shared_ptr<VersionRequest> self, Callback callback) {
    self->Status = VersionRequestStatus::Downloading;
    detail::TextResponse response;
    co_await detail::GetText(URL(), kTimeoutSeconds, self->Progress, response);
    if (response.succeeded) {
        self->Error.clear();
        self->Text = std::move(response.text);
        self->Status = VersionRequestStatus::Success;
        self->ReadManifest();
    } else {
        self->Error = std::move(response.error);
        self->Status = VersionRequestStatus::Failed;
    }
    // Called last, when Status, Text or Error, and Virsion are settled. ReadManifest catches parse
    // errors itself, so a bad body cannot skip this call.
    if (callback) callback(*self);
}

void VersionRequest::ReadManifest() {
    try {
        Virsion = SerializeTool::FromJson<VersionManifest>(Text);
    } catch (const std::exception& error) {
        Log::Error("[Versions] server version file unreadable: {0}", error.what());
        Virsion.reset();
    }
}

}  // namespace zef::seed
