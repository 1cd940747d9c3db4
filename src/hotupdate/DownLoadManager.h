#pragma once
// Downloads single files for the scripts: an HTTP GET (60 s limit) whose body, for a 200 or
// 304 answer, is saved to the given path (folders made as needed, written under a temporary
// name and renamed into place) and optionally proven by its MD5 digest. Each download is a
// routine of this component and ends with one callback: (true, nothing or the text) or
// (false, "unknown" | "md5 error" | "network error"). KillAll() drops every pending callback.
// One instance (`DownLoadManager::Instance()`), main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "hotupdate/FileDownloadItem.h"
#include "util/MonoSingleton.h"

namespace zef {

class DownLoadManager : public MonoSingleton<DownLoadManager> {
  public:
    using Callback = std::function<void(bool ok, std::optional<std::string> message)>;

    // On success the callback gets (true, nothing).
    void DownloadFile(const std::string& url, const std::string& savePath, const std::string& md5,
                      Callback callback);
    // On success the callback gets (true, the body as text).
    void DownloadFileText(const std::string& url, const std::string& savePath, const std::string& md5,
                          Callback callback);

    // When the instance exists: stops its downloads (their callbacks never come), destroys
    // its scene object at once and forgets it; the next Instance() makes a new one.
    static void KillAll();

    void OnSingletonInit() override;

  private:
    static engine::Routine Download(std::shared_ptr<FileDownloadItem> item, bool readText, Callback callback);
    // Writes and proves the body; gives the reason of a failure, or nothing on success.
    static std::optional<std::string> SaveAndProve(const FileDownloadItem& item, const std::string& body);
    // A "not modified" answer without a body: the file already at savePath stands, proven
    // when a digest is given; without one there it is a failure.
    static std::optional<std::string> KeepAndProve(const FileDownloadItem& item);
    static std::optional<std::string> Prove(const FileDownloadItem& item);

    static inline std::weak_ptr<DownLoadManager> sLive;
};

}  // namespace zef
