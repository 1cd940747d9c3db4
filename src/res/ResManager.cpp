/*
 * Keeps the shared resource objects in two tables that must agree, a list in creation order for
 * walking and a map by full name for lookup, and decides when they are unloaded. Init picks a
 * configuration and fills the package index; GetOrCreateRes then makes objects on demand. A caller
 * that lets go marks the table, and the next Update sweeps out what has no holder. Asynchronous
 * loads pass through a first-in, first-out queue whose finish callback frees a slot and starts the
 * next task.
 */
#include "res/ResManager.h"

#include <ranges>

#include "res/AssetRes.h"
#include "res/Res.h"
#include "res/ResFactory.h"
#include "res/ResKitUtil.h"
#include "util/Format.h"
#include "util/Log.h"

namespace zef {

void ResManager::OnSingletonInit() {
    IResOwner::SetCurrent(this);
}

void ResManager::OnDestroy() {
    // The current owner is cleared only while it is still this object, so destroying one manager
    // does not unhook another that has since registered.
    if (IResOwner::Current() == this) IResOwner::SetCurrent(nullptr);
    MonoSingleton<ResManager>::OnDestroy();
}

namespace {
std::function<void()>& InitListener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void ResManager::Init() {
    mConfig = ResKitUtil::isCandyRes ? ResKitUtil::LoadResConfig(ResKitUtil::LoadABPath()) : BaseResConfig();
    if (!mConfig) {
        const std::string folder =
            ResKitUtil::isCandyRes ? ResKitUtil::LoadABPath() : "the built-in resources";
        throw ResConfigError(Format("[ResManager] Init: no readable resource configuration ({0}.json in {1})",
                                    ResConfig::RES_CONFIG_NAME, folder));
    }
    InitData();
    if (InitListener()) InitListener()();
}

void ResManager::SetInitListener(std::function<void()> listener) {
    InitListener() = std::move(listener);
}

const std::optional<zef::ResConfig>& ResManager::BaseResConfig() {
    // The flag, not the optional, records the attempt: a failed read leaves the optional empty and
    // is not tried again.
    if (!mBaseResConfigRead) {
        baseResConfig = ResKitUtil::LoadResConfig();
        mBaseResConfigRead = true;
    }
    return baseResConfig;
}

void ResManager::InitData() {
    if (ResKitUtil::isCandyRes) {
        for (const std::string& name : mConfig->cloudPackages) mResDatas.LoadCachePackageData(name);
    } else {
        for (const std::string& name : mConfig->packages) mResDatas.LoadResourcesPackageData(name);
    }
}

void ResManager::LoadGroupData(const std::string& groupName) {
    if (ResKitUtil::isCandyRes) {
        mResDatas.LoadCachePackageData(groupName);
    } else {
        mResDatas.LoadResourcesPackageData(groupName);
    }
}

bool ResManager::IsPackage(const std::string& packageName) {
    return mResDatas.GetPackageData(packageName, false) != nullptr;
}

// The pointer does not own the resource: it is good only while the table or another holder keeps
// it.
IRes* ResManager::FindRes(std::string_view fullName) const {
    return Recorded(std::string(fullName)).get();
}

std::shared_ptr<IRes> ResManager::Recorded(const std::string& fullName) const {
    const auto found = mResDictionary.find(fullName);
    return found == mResDictionary.end() ? nullptr : found->second;
}

std::shared_ptr<IRes> ResManager::GetRes(const std::string& assetName, ResAssetType assetType,
                                         bool createNew) {
    if (createNew) {
        const LoadResult<std::shared_ptr<IRes>> res = GetOrCreateRes(assetName, std::move(assetType));
        return res ? res.Value() : nullptr;
    }
    std::shared_ptr<IRes> res = Recorded(assetName);
    if (res == nullptr) Log::I("[ResManager] CreateNew:{0}", createNew);
    return res;
}

LoadResult<std::shared_ptr<IRes>> ResManager::GetOrCreateRes(const std::string& assetName,
                                                             ResAssetType assetType) {
    if (std::shared_ptr<IRes> res = Recorded(assetName)) return res;
    std::shared_ptr<IRes> res = ResFactory::Create(assetName, std::move(assetType));
    if (res == nullptr) {
        return LoadFailure{LoadFailureKind::UnknownName,
                           "[ResManager] No package entry or route prefix makes a resource of " + assetName};
    }
    mResList.push_back(res);
    // The key is the object's own full name, while the lookup above used the name passed in, so
    // callers should pass full names to find the recorded object.
    mResDictionary[res->FullName()] = res;
    return res;
}

void ResManager::Update() {
    if (mIsResMapDirty) RemoveUnusedRes();
}

void ResManager::RemoveUnusedRes() {
    if (!mIsResMapDirty) return;
    // Cleared before the walk, so that a ClearOnUpdate made during a release stays set for the
    // next Update.
    mIsResMapDirty = false;
    // From the newest, so that removing one does not move the ones still to be looked at.
    for (std::size_t index = mResList.size(); index-- > 0;) {
        // A copy of the pointer, since erase and Forget drop the tables' references while `res` is
        // still in use.
        const std::shared_ptr<IRes> res = mResList[index];
        if (res->RefCount() > 0 || res->State() == ResState::Loading) continue;
        // A refused release keeps the resource in both tables; it is looked at again only after
        // another ClearOnUpdate.
        if (!res->ReleaseRes()) continue;
        mResList.erase(mResList.begin() + static_cast<std::ptrdiff_t>(index));
        Forget(res);
    }
}

void ResManager::Forget(const std::shared_ptr<IRes>& res) {
    // Only the recorded object goes: another object of the same full name is not this one.
    if (const auto found = mResDictionary.find(res->FullName());
        found != mResDictionary.end() && found->second == res) {
        mResDictionary.erase(found);
    }
}

void ResManager::PushIEnumeratorTask(std::shared_ptr<IEnumeratorTask> task) {
    if (task == nullptr) return;
    mIEnumeratorTaskStack.push_back(std::move(task));
    TryStartNextIEnumeratorTask();
}

void ResManager::TryStartNextIEnumeratorTask() {
    if (mIEnumeratorTaskStack.empty() || mCurrentTaskCount >= mMaxTaskCount) return;
    std::shared_ptr<IEnumeratorTask> task = std::move(mIEnumeratorTaskStack.front());
    mIEnumeratorTaskStack.pop_front();
    // Counted before the start, so that a routine finishing at once lowers a count that already
    // includes it.
    ++mCurrentTaskCount;
    // The callback lives in the routine's frame and keeps the task alive while it runs.
    IEnumeratorTask& started = *task;
    // `started` had to be bound first, because the capture moves `task` out.
    StartRoutine(started.DoLoadAsync([this, keep = std::move(task)] { OnIEnumeratorTaskFinish(); }));
}

void ResManager::OnIEnumeratorTaskFinish() {
    // With 6 running and 2 waiting, a finish lowers the count to 5 and the next start brings it
    // back to 6, leaving 1 waiting. Each task must call back exactly once to keep this count
    // right.
    --mCurrentTaskCount;
    TryStartNextIEnumeratorTask();
}

void ResManager::ClearAllIEnumeratorTask() {
    StopAllRoutines();
    mIEnumeratorTaskStack.clear();
    // Stopped routines never reach OnIEnumeratorTaskFinish, so their slots have to be given back
    // here.
    mCurrentTaskCount = 0;
}

void ResManager::ClearAll() {
    mResDatas.Clear();
    for (const std::shared_ptr<IRes>& res : mResList) {
        // Assets go with their archives, which unload every object loaded from them.
        if (dynamic_cast<const AssetRes*>(res.get()) != nullptr) continue;
        Log::I("[ResManager] ClearAll 卸载资源:" + res->FullName());
        // The result is ignored: a resource that refuses is still forgotten below.
        res->ReleaseRes();
    }
    // Engine objects are freed as their last holder lets go, so forgetting the resources
    // is what unloads the unreferenced assets; there is no collector to force.
    mResList.clear();
    mResDictionary.clear();
}

void ResManager::PrintResInfo() const {
    for (const std::shared_ptr<IRes>& res : mResList) {
        if (const auto* base = dynamic_cast<const Res*>(res.get())) Log::I(base->ToString());
    }
}

}  // namespace zef
