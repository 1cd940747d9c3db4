#pragma once
// Downloads single files for the scripts: an HTTP GET (60 s limit) whose body streams to a
// temporary name beside the given path (folders made as needed) and, for a whole 200 or 304
// answer that matches the MD5 digest when one is given, is renamed into place; a refused body
// leaves the file there untouched. The text variant also keeps the body in memory, within
// the in-memory cap of engine::DownloadHandlerBuffer. Each download is a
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

class ProvenFileHandler;

class DownLoadManager : public MonoSingleton<DownLoadManager> {
  public:
    using Callback = std::function<void(bool ok, std::optional<std::string> message)>;

    // On success the callback gets (true, nothing). `expectedSize` (bytes, 0: unknown) cuts a
    // body that grows past it, as the manifest's Size of a content file allows; the Size is a
    // 32-bit float, so the cut comes only past its rounding (one part in 2^23, plus one byte).
    void DownloadFile(const std::string& url, const std::string& savePath, const std::string& md5,
                      Callback callback, double expectedSize = 0);
    // On success the callback gets (true, the body as text).
    void DownloadFileText(const std::string& url, const std::string& savePath, const std::string& md5,
                          Callback callback, double expectedSize = 0);

    // When the instance exists: stops its downloads (their callbacks never come), destroys
    // its scene object at once and forgets it; the next Instance() makes a new one.
    static void KillAll();

    void OnSingletonInit() override;

  private:
    static engine::Routine Download(std::shared_ptr<FileDownloadItem> item, bool readText, Callback callback,
                                    double expectedSize);
    // Proves the body and moves it into place; gives the reason of a failure, or nothing.
    static std::optional<std::string> ProveAndSave(const FileDownloadItem& item, ProvenFileHandler& body);
    // A "not modified" answer without a body: the file already at savePath stands, proven
    // when a digest is given; without one there it is a failure.
    static std::optional<std::string> KeepAndProve(const FileDownloadItem& item);
    static std::optional<std::string> Prove(const FileDownloadItem& item);

    static inline std::weak_ptr<DownLoadManager> sLive;
};

}  // namespace zef
