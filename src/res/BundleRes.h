#pragma once
// BundleRes: one asset archive file, named by its package entry (type 9). It owns the
// opened archive while Ready; releasing it unloads the archive, with every object loaded
// from it unless UnloadImage(false) was called. Made by ResFactory; shared through the
// manager's table; loaders start archives before the assets inside them. Main thread only.
#include <string>
#include <vector>

#include "res/Res.h"

namespace zef {

struct AssetUnit;

class BundleRes : public Res {
  public:
    static constexpr int MAX_LOADSYNC_TIME = 5000;  // milliseconds

    explicit BundleRes(const AssetUnit& entry);
    BundleRes(std::string bundleName, std::vector<std::string> depends);

    const std::string& md5() const { return mMd5; }
    const std::vector<std::string>* GetDependResList() const override { return &mDependResList; }
    // Whether releasing also unloads the objects loaded from the archive; true in every case.
    bool UnloadImage(bool flag) override;

    bool LoadSync() override;
    void LoadAsync() override;
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override;

  protected:
    float CalculateProgress() const override { return mAsset ? 1.f : 0.f; }

  private:
    bool mUnloadFlag = true;
    std::vector<std::string> mDependResList;
    std::string mMd5;
};

}  // namespace zef
