#pragma once
// ResManager: the one owner of what the resource layer shares. It owns the resource
// configuration of the run, the package index, the table of every resource object that
// exists (by full name, in order of creation) and the queue that runs asynchronous loads
// at most mMaxTaskCount at a time as routines on this component.
//
// Loaders take resources from GetRes (the table keeps them; loaders count references on
// them) and call ClearOnUpdate when they let go; the frame step then unloads every resource
// nobody holds and that is not loading, so a resource lives at least until the next frame
// step after its last release. A single-instance component, made on first use of
// Instance(). Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "res/AssetDatas.h"
#include "res/IRes.h"
#include "res/ResConfig.h"
#include "util/MonoSingleton.h"

namespace zef {

class ResManager : public MonoSingleton<ResManager>, public IResOwner {
  public:
    // The configuration of the content in use (downloaded content while
    // ResKitUtil::isCandyRes, else the one that came with the app), then its package tables.
    // Throws ResConfigError when no configuration can be read; no table is loaded then.
    // Then tells the init listener (the crash reporter sends the content version).
    void Init();
    // Called after every Init that loaded a configuration; the one listener replaces another.
    static void SetInitListener(std::function<void()> listener);
    // One more package table, from the content folder in use.
    void LoadGroupData(const std::string& groupName);
    void ClearGroupData() { mResDatas.Clear(); }
    bool IsAsset(std::string_view assetName) const { return mResDatas.IsAssetData(assetName); }
    bool IsPackage(const std::string& packageName);

    // The object recorded under `assetName` (its type is not compared); otherwise, with
    // `createNew`, a new one from ResFactory, recorded under its full name. Null when the
    // name makes no resource, or (logged) when `createNew` is false.
    std::shared_ptr<IRes> GetRes(const std::string& assetName, ResAssetType assetType, bool createNew);
    // GetRes with `createNew` for host callers: the object, or UnknownName when the name makes
    // no resource. Logs nothing.
    LoadResult<std::shared_ptr<IRes>> GetOrCreateRes(const std::string& assetName, ResAssetType assetType);
    // The table lookup only. Throws std::logic_error when the object is not a T.
    template <typename T>
    std::shared_ptr<T> GetRes(const std::string& assetName) const;
    // The loaded object of the resource recorded under `name` when it is a T.
    template <typename T>
    std::shared_ptr<T> GetAsset(const std::string& name) const;

    // Marks the table for the clean-up of the next frame step.
    void ClearOnUpdate() { mIsResMapDirty = true; }
    // When marked: every resource with no holder that is not loading is released and
    // forgotten, walking from the newest.
    void RemoveUnusedRes();

    // Queues an asynchronous load; it starts when fewer than mMaxTaskCount run. The queue
    // keeps the task alive until its routine ends.
    void PushIEnumeratorTask(std::shared_ptr<IEnumeratorTask> task);
    // Stops every running load (their finish callbacks are never called) and empties the
    // queue. Their resources stay Loading until ClearAll.
    void ClearAllIEnumeratorTask();
    // Empties the package index, releases every resource except assets inside archives
    // (those go with their archives) and forgets all of them. The configurations stay.
    void ClearAll();
    // Logs every resource's ToString(), in order of creation.
    void PrintResInfo() const;

    AssetDatas& ResDatas() { return mResDatas; }
    // Scripts may put a whole index of their own in place.
    void SetResDatas(const AssetDatas& resDatas) { mResDatas = resDatas; }
    const AssetDatas& ResDatas() const override { return mResDatas; }
    // Nothing before Init.
    const std::optional<zef::ResConfig>& ResConfig() const { return mConfig; }
    // The configuration that came with the app, read on first use.
    const std::optional<zef::ResConfig>& BaseResConfig();
    const std::vector<std::shared_ptr<IRes>>& ResList() const { return mResList; }
    std::int32_t CurrentTaskCount() const { return mCurrentTaskCount; }
    std::size_t WaitingTaskCount() const { return mIEnumeratorTaskStack.size(); }

    IRes* FindRes(std::string_view fullName) const override;

    void OnSingletonInit() override;
    void Update() override;

    static constexpr std::int32_t mMaxTaskCount = 6;

  protected:
    void OnDestroy() override;

  private:
    void InitData();
    void TryStartNextIEnumeratorTask();
    void OnIEnumeratorTaskFinish();
    void Forget(const std::shared_ptr<IRes>& res);
    std::shared_ptr<IRes> Recorded(const std::string& fullName) const;

    std::optional<zef::ResConfig> mConfig;
    std::optional<zef::ResConfig> baseResConfig;
    bool mBaseResConfigRead = false;
    AssetDatas mResDatas;
    std::vector<std::shared_ptr<IRes>> mResList;
    std::unordered_map<std::string, std::shared_ptr<IRes>> mResDictionary;
    std::int32_t mCurrentTaskCount = 0;
    std::deque<std::shared_ptr<IEnumeratorTask>> mIEnumeratorTaskStack;
    bool mIsResMapDirty = false;
};

template <typename T>
std::shared_ptr<T> ResManager::GetRes(const std::string& assetName) const {
    const auto found = mResDictionary.find(assetName);
    if (found == mResDictionary.end()) return nullptr;
    auto res = std::dynamic_pointer_cast<T>(found->second);
    if (res == nullptr) throw std::logic_error("[ResManager] " + assetName + " is not of the requested kind");
    return res;
}

template <typename T>
std::shared_ptr<T> ResManager::GetAsset(const std::string& name) const {
    const auto found = mResDictionary.find(name);
    return found == mResDictionary.end() ? nullptr : found->second->Asset().template As<T>();
}

}  // namespace zef
