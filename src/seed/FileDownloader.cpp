/*
 * Runs the download as a coroutine: each turn awaits one response and passes its text to
 * KeepAnswer, which saves it and then hashes the saved file. KeepAnswer sets the final Status when
 * it ends the loop; if attempts run out first, Run marks the failure. Error holds the latest
 * failure until success clears it.
 */
#include "seed/FileDownloader.h"

#include <exception>

#include "seed/SeedTools.h"
#include "seed/detail/SeedWeb.h"

namespace zef::seed {

zef::engine::Routine FileDownloader::DownloadFile(int timeoutSeconds) {
    return Run(shared_from_this(), timeoutSeconds);
}

std::string FileDownloader::GetRequestURL() const {
    return !FallbackUrl.empty() && retryTimes % 2 == 0 ? FallbackUrl : MainUrl;
}

// Static with the owner passed by value, so the coroutine's own copy keeps the object alive across
// suspensions.
zef::engine::Routine FileDownloader::Run(std::shared_ptr<FileDownloader> self, int timeoutSeconds) {
    self->retryTimes = 0;
    self->Status = DownloadStatus::Downloading;
    detail::TextResponse response;
    while (self->retryTimes < self->MaxRetryTimes) {
        // Chosen before the count goes up: with a fallback set, counts 0, 1, 2 give fallback,
        // main, fallback.
        const std::string url = self->GetRequestURL();
        ++self->retryTimes;
        co_await detail::GetText(url, timeoutSeconds, self->Progress, response);
        if (!response.succeeded) {
            self->Error = response.error;
            continue;
        }
        if (self->KeepAnswer(response.text)) break;
    }
    // Still Downloading means no answer settled the matter, which includes a MaxRetryTimes of
    // zero.
    if (self->Status == DownloadStatus::Downloading) {
        Log::Info("Failed to download file after " + std::to_string(self->MaxRetryTimes) + " attempts");
        self->Status = DownloadStatus::Failed;
    }
}

bool FileDownloader::KeepAnswer(const std::string& text) {
    try {
        FileTool::SaveFile(SavePath, text);
    } catch (const std::exception& error) {
        Log::Error(std::string("An error occurred while saving the file: ") + error.what());
        Status = DownloadStatus::Failed;
        Error = error.what();
        return true;
    }
    const std::optional<std::string> digest = MD5Tool::BuildFileMd5(SavePath);
    if (Md5.empty() || digest != Md5) {
        // The mismatching file stays until the next attempt overwrites it: it is only the
        // staging copy, never the one in use.
        Error = "MD5 checksum failed";
        Log::Info(Error + ". Retrying download...");
        return false;
    }
    Text = text;
    Error.clear();
    Status = DownloadStatus::Success;
    return true;
}

}  // namespace zef::seed
