#pragma once
// AssetRes: one asset inside an asset archive, named by its package entry. Its first
// dependency is the archive that holds it (a BundleRes that must be Ready before it can
// load); the others are archives its content needs. While its own load runs it holds one
// extra reference on each of them. Made by ResFactory; shared through the manager's table.
// Its object goes with its archive when that is unloaded with its objects, so the manager
// does not release assets one by one on ClearAll. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "res/Res.h"

namespace zef::engine {
class AssetArchive;
class AssetLoadOperation;
}  // namespace zef::engine

namespace zef {

struct AssetUnit;

class AssetRes : public Res {
  public:
    AssetRes(const AssetUnit& entry, ResAssetType assetType);
    // An asset known by one name, in one archive.
    AssetRes(std::string assetName, std::string bundleName, ResAssetType assetType);

    // The full name of the archive that holds the asset; empty when there is none.
    std::string BundleName() const { return mBundleArray.empty() ? std::string() : mBundleArray.front(); }
    const std::vector<std::string>* GetDependResList() const override { return &mBundleArray; }

    // Fails without telling anyone (and stays Waiting) when the archive is not loaded.
    LoadResult<ResAsset> TryLoadSync() override;
    void LoadAsync() override;
    // An asset the archive does not hold ends Ready with no object.
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override;

  protected:
    float CalculateProgress() const override;

  private:
    // The open archive of BundleName(), or ArchiveNotLoaded.
    LoadResult<std::shared_ptr<engine::AssetArchive>> LoadedBundle() const;
    void LogLoad(std::string_view stage) const;
    // The asset from its archive, or AssetDamaged / WrongType / AssetMissing.
    LoadResult<ResAsset> LoadFrom(engine::AssetArchive& archive) const;
    // Why `archive` gave nothing: it holds the name as another type, or not at all.
    LoadFailure NotFoundIn(const engine::AssetArchive& archive) const;
    LoadFailure Failure(LoadFailureKind kind, std::string_view fault = {}) const;

    std::vector<std::string> mBundleArray;
    std::shared_ptr<engine::AssetLoadOperation> mBundleRequest;
};

}  // namespace zef
