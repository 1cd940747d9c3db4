#pragma once
// An asynchronous asset load (from the built-in resources folder or an archive). It never
// completes inside the call that started it: the load runs at the start of a later frame of
// the current Player (hooked in on first use, like the web facility), or at the next
// PumpAssetLoads() where no player runs. A load that fails completes with no asset and
// error() saying why; the error is also logged. Routines await it (`co_await operation`).
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/routine/AsyncOperation.h"

namespace zef::engine {

class AssetLoadOperation : public AsyncOperation {
  public:
    // The load returns the asset, null when there is none, or throws when it fails.
    using Load = std::function<std::shared_ptr<Asset>()>;

    // Queues `load` to run on a later frame.
    static std::shared_ptr<AssetLoadOperation> Schedule(Load load);

    // The loaded asset; null until done and when nothing was found or the load failed.
    const std::shared_ptr<Asset>& asset() const { return mAsset; }
    template <typename T>
    std::shared_ptr<T> assetAs() const {
        return AssetCast<T>(mAsset);
    }
    const std::string& error() const { return mError; }

  private:
    friend void PumpAssetLoads();
    void Run();

    Load mLoad;
    std::shared_ptr<Asset> mAsset;
    std::string mError;
};

// Runs the loads queued before this call (loads queued while it runs wait for the next one).
void PumpAssetLoads();

}  // namespace zef::engine
