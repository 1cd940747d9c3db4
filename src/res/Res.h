#pragma once
// Res: the base of every resource kind. It owns the resource's names, its load state, its
// reference count, the loaded object and the listeners waiting for the current load, and
// keeps the state machine that the kinds drive:
//
//   Waiting --load accepted--> Loading --succeeded--> Ready     (listeners told true)
//                              Loading --failed-----> Waiting   (listeners told false)
//   Ready --ReleaseRes--> Waiting (listeners dropped untold); ReleaseRes refuses while Loading.
//
// Listeners are told once and then forgotten. The kinds override the load operations; the
// base loads nothing. Main thread only.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "res/IRes.h"

namespace zef {

class Res : public IRes, public IEnumeratorTask {
  public:
    const std::string& FullName() const override { return mFullName; }
    const std::string& AssetName() const override { return mAssetName; }
    ResState State() const override { return mResState; }
    const ResAsset& Asset() const override { return mAsset; }
    const ResAssetType& AssetType() const override { return mAssetType; }
    void SetAssetType(ResAssetType assetType) override { mAssetType = std::move(assetType); }
    // CalculateProgress() while Loading, 1 when Ready, 0 when Waiting.
    float Progress() const override;
    std::int32_t RefCount() const override { return mRefCount; }
    // Who holds references now, with how many each (the owners Retain was given).
    const std::map<const void*, std::int32_t>& Holders() const { return mHolders; }
    // No lower bound: a count below 0 stays below 0 and counts as unheld.
    void Retain(const void* owner) override;
    void Release(const void* owner) override;

    // An absent listener is ignored. When Ready the listener is told true at once and not
    // kept; otherwise it waits for the outcome of the next load.
    void RegisteResListener(const ResListener& listener) override;
    // Removes one listener that is the same (target and function), also from a notification
    // under way, where it then is not called.
    void UnRegisteResListener(const ResListener& listener) override;

    // Every name of GetDependResList() is in the manager's table and Ready.
    bool IsDependResLoadFinish() const override;
    bool ReleaseRes() override;

    // The kinds load in TryLoadSync; the base refuses, having no synchronous load.
    LoadResult<ResAsset> TryLoadSync() override;
    // TryLoadSync with its failure reported (ReportLoadFailure).
    bool LoadSync() override;
    void LoadAsync() override {}
    const std::optional<LoadFailure>& LastFailure() const override { return mLastFailure; }
    const std::vector<std::string>* GetDependResList() const override { return nullptr; }
    bool UnloadImage(bool /*flag*/) override { return false; }
    virtual void Recycle2Cache() {}
    // Calls `finishCallback` in its first step.
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override;

    // "Name:{0}\t State:{1}\t RefCount:{2}".
    virtual std::string ToString() const;

  protected:
    Res(std::string fullName, std::string assetName, ResAssetType assetType);

    // Stores the state; Ready tells the listeners true (and, with an object, forgets the
    // last failure).
    void SetState(ResState state);
    // Back to Waiting, listeners told false.
    void OnResLoadFaild();
    // Keeps `failure` as LastFailure and gives it back; the state stays as it is.
    LoadFailure Record(LoadFailure failure);
    // A load that ran and failed: recorded, then OnResLoadFaild.
    LoadFailure FailLoad(LoadFailure failure);
    // The same for an asynchronous load, reported first.
    void FailLoadAsync(LoadFailure failure);
    // A load refused because of the state (or, given, `why`); recorded unless Ready.
    LoadFailure Refuse(std::string_view why = {});
    // When nobody holds the resource any more, the asynchronous load fails (NotHeld) and
    // true is returned: its routine then calls back and ends.
    bool FailUnheld();
    bool CheckLoadAble() const { return mResState == ResState::Waiting; }
    virtual float CalculateProgress() const { return 0; }
    // Drops the loaded object; the kinds also unload it from the engine.
    virtual void OnReleaseRes() { mAsset = {}; }
    // Retain / Release every dependency that the manager's table has (none is created),
    // from the last name to the first. The kinds hold their dependencies while a load runs.
    void HoldDependRes();
    void UnHoldDependRes();

    std::int32_t mRefCount = 0;
    std::map<const void*, std::int32_t> mHolders;
    std::string mFullName;
    std::string mAssetName;
    ResState mResState = ResState::Waiting;
    ResAsset mAsset;
    std::vector<ResListener> mResListener;
    ResAssetType mAssetType;
    std::optional<LoadFailure> mLastFailure;

  private:
    // The listeners of one notification under way; `outer` is the one it interrupted.
    struct Notification {
        std::vector<ResListener> pending;
        Notification* outer;
    };

    void NotifyResEvent(bool result);
    void ForEachDependRes(const std::function<void(IRes&)>& action) const;

    Notification* mNotification = nullptr;
};

}  // namespace zef
