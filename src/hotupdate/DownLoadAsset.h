#pragma once
// The one kind of DownLoadItem: an HTTP GET of the item's address whose body is written to
// the item's file, with a time limit that grows with the expected size.
#include <memory>
#include <string_view>

#include "engine/web/WebRequest.h"
#include "hotupdate/DownLoadItem.h"

namespace zef {

class DownLoadAsset : public DownLoadItem {
  public:
    // `fileLength` is the expected size in bytes; it only sets the time limit.
    DownLoadAsset(const std::string& url, const std::string& fileName, const std::string& savePath,
                  float fileLength);

    // Sends the request and, unless it fails, writes the body to SaveFilePath() (whose
    // folder must exist; a failed write ends the routine with the error). Calls back with
    // this item in either case.
    engine::Routine Download(Callback callback) override;
    // 0 until the request has finished, then 1 (the progress cut to a whole number).
    float GetProcess() override;
    std::int64_t GetCurLength() override;
    void Destory() override;

    // Replaces the file at `filePath` with `bytes` (temporary name, renamed into place).
    static void CreateFile(const std::string& filePath, std::string_view bytes);

    // Whole seconds: size / 1024 * 5 + 30.
    int TimeoutSeconds() const;
    const std::shared_ptr<engine::WebRequest>& WebRequest() const { return m_WebRequest; }

  private:
    static engine::Routine Run(std::shared_ptr<DownLoadAsset> self, Callback callback);

    float m_fileSize;
    std::shared_ptr<engine::WebRequest> m_WebRequest;
};

}  // namespace zef
