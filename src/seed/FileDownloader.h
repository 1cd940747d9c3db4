#pragma once
// Downloads one text file to disk with retries and an MD5 check. The caller sets the
// addresses, the expected digest and the save path, then runs DownloadFile as a routine (or
// awaits it inside one); the object must be held by a shared pointer, which the routine keeps
// for its lifetime. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"

namespace zef::seed {

class FileDownloader : public std::enable_shared_from_this<FileDownloader> {
  public:
    enum class DownloadStatus : std::int32_t { None = 0, Downloading = 1, Success = 2, Failed = 3 };

    // Up to MaxRetryTimes attempts, one right after the other, alternating between the
    // fallback address (first) and the main one when a fallback is set. An answer is saved to
    // SavePath and kept when the file's digest equals Md5; network errors and mismatches are
    // retried, a file that cannot be written ends the download at once.
    zef::engine::Routine DownloadFile(int timeoutSeconds);

    bool IsDone() const { return Status == DownloadStatus::Success || Status == DownloadStatus::Failed; }
    // True unless the download succeeded.
    bool HasError() const { return Status != DownloadStatus::Success; }
    const std::string& GetError() const { return Error; }

    std::string Error;
    DownloadStatus Status = DownloadStatus::None;
    std::string MainUrl;
    std::string FallbackUrl;
    std::string Md5;  // lowercase hex; an empty one never matches
    std::filesystem::path SavePath;
    std::int32_t retryTimes = 0;  // attempts made so far
    std::int32_t MaxRetryTimes = 3;
    std::string Text;  // the downloaded text, after success
    float Progress = 0;

  protected:
    // The address of the next attempt: the fallback on even attempt counts when there is one.
    std::string GetRequestURL() const;

  private:
    static zef::engine::Routine Run(std::shared_ptr<FileDownloader> self, int timeoutSeconds);
    // Saves an answer and checks it; true when the download is over (kept or unwritable).
    bool KeepAnswer(const std::string& text);
};

}  // namespace zef::seed
