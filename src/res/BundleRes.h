#pragma once
// BundleRes: one asset archive file, named by its package entry (type 9). It owns the
// opened archive while Ready; releasing it unloads the archive, together with every object
// loaded from it unless UnloadImage(false) was called. Made by ResFactory; shared through
// the manager's table; loaders start archives before the assets inside them.
//
// Both loads go through an archive web request on the archive's file under
// ResKitUtil::LoadABPath: the synchronous one reads the full name and blocks the calling
// frame (at most MAX_LOADSYNC_TIME, then it opens the file directly); the asynchronous one
// reads the full name with the nick name replaced by the archive's hash, first as that
// version (through the archive cache), then without a version. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "res/Res.h"

namespace zef::engine {
class AssetArchive;
}

namespace zef {

struct AssetUnit;

class BundleRes : public Res {
  public:
    static constexpr int MAX_LOADSYNC_TIME = 5000;  // milliseconds

    explicit BundleRes(const AssetUnit& entry);
    BundleRes(std::string bundleName, std::vector<std::string> depends);

    const std::string& md5() const { return mMd5; }
    // The loaded archive, or null.
    std::shared_ptr<engine::AssetArchive> Bundle() const;
    const std::vector<std::string>* GetDependResList() const override { return &mDependResList; }
    // Whether releasing also unloads the objects loaded from the archive (kept while one is
    // loaded); true in every case.
    bool UnloadImage(bool flag) override;

    // The address an archive file is requested by: the path itself for the streaming-assets
    // folder on Android, "file://" + path everywhere else.
    static std::string ArchiveUrl(const std::string& path);

    // Fails with FileUnreadable when the archive file is missing or cannot be read, with
    // ArchiveDamaged when it is there but does not open.
    LoadResult<ResAsset> TryLoadSync() override;
    void LoadAsync() override;
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override;

  protected:
    float CalculateProgress() const override { return Bundle() ? 1.f : 0.f; }
    void OnReleaseRes() override;

  private:
    // Steps of the synchronous load; throw std::runtime_error when the archive cannot be had.
    std::shared_ptr<engine::AssetArchive> FetchSync(const std::string& path, const std::string& url) const;
    // The full name with every occurrence of the nick name replaced by the hash.
    std::string HashedName() const;

    bool mUnloadFlag = true;
    std::vector<std::string> mDependResList;
    std::string mMd5;
};

}  // namespace zef
