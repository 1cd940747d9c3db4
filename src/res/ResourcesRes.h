#pragma once
// ResourcesRes: one asset of the engine's built-in resources folder, named "resources:" +
// its name in the folder. Made by ResFactory for names with RouteName; shared through the
// manager's table like every resource. Main thread only.
#include <string>

#include "res/Res.h"

namespace zef {

class ResourcesRes : public Res {
  public:
    // Scripts may change it; the number of characters removed from a name stays 10.
    static inline std::string RouteName = "resources:";

    ResourcesRes(std::string name, ResAssetType assetType);

    LoadResult<ResAsset> TryLoadSync() override;
    void LoadAsync() override;
    // Completes on a later frame; a missing asset ends Ready with no object (and the reason
    // in LastFailure).
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override;

  protected:
    float CalculateProgress() const override { return mLoadPending ? 0.f : 1.f; }
    void OnReleaseRes() override;

  private:
    ResAsset LoadFromResources() const;
    // Why LoadFromResources found nothing.
    LoadFailure NotFound() const;

    bool mLoadPending = false;
};

}  // namespace zef
