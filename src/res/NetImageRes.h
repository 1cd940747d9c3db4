#pragma once
// NetImageRes: one picture fetched by URL, named "netimage:" + the URL. The first load
// downloads it and keeps the bytes in a file cache under the persistent data folder
// (SavePath, one file per URL named by the URL's MD5, no expiry); later loads read that
// file. Asynchronous only. Made by ResFactory; shared through the manager's table.
// Main thread only.
#include <memory>
#include <string>

#include "res/Res.h"

namespace zef::engine {
class WebRequest;
}

namespace zef {

class NetImageRes : public Res {
  public:
    // Scripts may change it; the number of characters removed from a name stays 9.
    static inline std::string RouteName = "netimage:";
    // The absolute folder of the cache: persistent data + "/Cache/Image".
    static std::string SavePath();

    explicit NetImageRes(std::string fullName);

    const std::string& url() const { return mUrl; }
    const std::string& md5Name() const { return mMd5Name; }
    // The cache file of this picture.
    std::string LocalPath() const;

    void LoadAsync() override;
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override;

  protected:
    float CalculateProgress() const override;

  private:
    void SaveToCache(const std::string& bytes, const std::string& localPath) const;

    std::string mUrl;
    std::string mMd5Name;
    std::shared_ptr<engine::WebRequest> textureWebRequest;
};

}  // namespace zef
