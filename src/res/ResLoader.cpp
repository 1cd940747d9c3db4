/*
 * Loads resources for one holder and keeps each of them retained until it is released. Add2Load
 * enters a resource and its dependencies in mResDictionary; those not yet Ready also go into
 * mWaitLoadList and are counted in mLoadingCount. LoadSync drains that list from the front, while
 * LoadAsync starts what may start and is continued by OnResLoadFinish until the count reaches zero
 * and the listener runs. Started loads leave the list but stay counted until they finish, so the
 * count can exceed the list's length.
 */
#include "res/ResLoader.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "res/AssetDatas.h"
#include "res/AssetRes.h"
#include "res/BundleRes.h"
#include "res/PackageData.h"
#include "res/ResManager.h"
#include "util/Log.h"
#include "util/XXTEA.h"

namespace zef {

namespace {
bool IsBundle(const IRes& res) {
    return dynamic_cast<const BundleRes*>(&res) != nullptr;
}

// Why `res` holds no object after a synchronous load. An asset whose archive failed gives
// the archive's reason, the one a caller can act on.
LoadFailure ReasonOf(const IRes& res) {
    LoadFailure failure = res.LastFailure().value_or(
        LoadFailure{LoadFailureKind::Refused, res.FullName() + " was not loaded: it holds no object"});
    const auto* asset = dynamic_cast<const AssetRes*>(&res);
    // Only an asset has an archive to ask. If that archive is not in the manager's table, or has
    // recorded no failure, the asset's own reason stands.
    if (failure.kind != LoadFailureKind::ArchiveNotLoaded || asset == nullptr) return failure;
    const IRes* archive = ResManager::Instance()->FindRes(asset->BundleName());
    return archive != nullptr && archive->LastFailure() ? *archive->LastFailure() : failure;
}

// Animation assets name the clips they use; those are read through the same loader.
engine::AssetTextReader TextsOf(ResLoader& loader) {
    // The reader captures the loader by reference, so it must not be kept longer than the loader
    // lives.
    return [&loader](const std::string& assetName) { return loader.LoadJsonSync(assetName); };
}

// True while some dependency of `res` is still loading.
bool DependStillLoading(const IRes& res) {
    const std::vector<std::string>* depends = res.GetDependResList();
    if (depends == nullptr) return false;
    return std::ranges::any_of(*depends, [](const std::string& name) {
        const IRes* depend = ResManager::Instance()->FindRes(name);
        // A dependency missing from the table counts as not loading, so it cannot hold anything
        // back.
        return depend != nullptr && depend->State() == ResState::Loading;
    });
}
}  // namespace

ResLoader::~ResLoader() {
    // Resources outlive the loader in the manager's table: none may keep calling it.
    ReleaseAllRes();
}

// A name without an index entry, or whose entry has no AssetName, passes through unchanged.
std::string ResLoader::ResolveName(const std::string& assetName) {
    const AssetUnitPtr& entry = ResManager::Instance()->ResDatas().GetAssetData(assetName);
    if (entry != nullptr && entry->AssetName) return *entry->AssetName;
    return assetName;
}

std::shared_ptr<engine::SceneObjectTemplate> ResLoader::LoadSceneObject(const std::string& assetName) {
    return LoadSync<engine::SceneObjectTemplate>(assetName);
}

std::shared_ptr<engine::TextAsset> ResLoader::LoadTextAsset(const std::string& assetName) {
    return LoadSync<engine::TextAsset>(assetName);
}

std::shared_ptr<engine::Texture2D> ResLoader::LoadTexture(const std::string& assetName) {
    return LoadSync<engine::Texture2D>(assetName);
}

std::shared_ptr<engine::SpriteAtlas> ResLoader::LoadSpriteAtlas(const std::string& assetName) {
    return LoadSync<engine::SpriteAtlas>(assetName);
}

std::shared_ptr<engine::Sprite> ResLoader::LoadSprite(const std::string& assetName) {
    return LoadSync<engine::Sprite>(assetName);
}

std::shared_ptr<engine::Shader> ResLoader::LoadShader(const std::string& assetName) {
    return LoadSync<engine::Shader>(assetName);
}

std::shared_ptr<engine::AudioClip> ResLoader::LoadAudioClip(const std::string& assetName) {
    return LoadSync<engine::AudioClip>(assetName);
}

// Unlike LoadTextAsset, which hands over the asset as loaded, this passes the text through
// ZefResDecrypt first.
std::optional<std::string> ResLoader::LoadJsonSync(const std::string& fileName) {
    const auto text = LoadTextAsset(fileName);
    if (text == nullptr) return std::nullopt;
    return XXTEA::ZefResDecrypt(text->text());
}

std::shared_ptr<engine::AnimationClip> ResLoader::LoadAnimationClip(const std::string& assetName) {
    return engine::LoadClipAsset(assetName, TextsOf(*this));
}

std::shared_ptr<engine::AnimatorController> ResLoader::LoadAnimatorController(const std::string& assetName) {
    return engine::LoadControllerAsset(assetName, TextsOf(*this));
}

ResAsset ResLoader::LoadObject(const std::string& assetName, ResAssetType assetType) {
    return LoadReported(ResolveName(assetName), std::move(assetType));
}

// Failures met along the way, such as those of dependencies, are dropped here and not logged; the
// caller gets only the result for its own name.
LoadResult<ResAsset> ResLoader::Load(const std::string& assetName, ResAssetType assetType) {
    std::vector<LoadFailure> met;
    return DoLoadSync(ResolveName(assetName), std::move(assetType), met);
}

LoadFailure ResLoader::WrongType(const std::string& assetName) {
    return {LoadFailureKind::WrongType,
            "[ResLoader] " + assetName + " is loaded, but not as the type asked for"};
}

// Logs every failure of the pass, including those of dependencies and of names queued earlier, and
// returns an empty asset when the load failed.
ResAsset ResLoader::LoadReported(const std::string& fullName, ResAssetType assetType) {
    std::vector<LoadFailure> met;
    LoadResult<ResAsset> loaded = DoLoadSync(fullName, std::move(assetType), met);
    for (const LoadFailure& failure : met) ReportLoadFailure(failure);
    return loaded ? loaded.Value() : ResAsset{};
}

// Drains the whole waiting list, so names queued by AddToLoad are loaded too. A name this loader
// already holds and has tried is not tried again: met then gets nothing for it, and a failure is
// read from the resource by ReasonOf.
LoadResult<ResAsset> ResLoader::DoLoadSync(const std::string& fullName, ResAssetType assetType,
                                           std::vector<LoadFailure>& met) {
    Add2Load(fullName, std::move(assetType));
    LoadSync(met);
    const std::shared_ptr<IRes> res = ResManager::Instance()->GetRes(fullName, std::nullopt, false);
    if (res == nullptr) {
        met.push_back({LoadFailureKind::UnknownName, "Failed to Load ResName:" + fullName});
        // This failure is both collected and returned, so LoadReported logs it and Load hands it
        // back.
        return met.back();
    }
    if (res->Asset()) return res->Asset();
    return ReasonOf(*res);
}

void ResLoader::AddToLoad(const std::string& assetName) {
    Add2Load(ResolveName(assetName), std::nullopt);
}

void ResLoader::Add2Load(const std::string& fullName, ResAssetType assetType) {
    // Besides skipping repeated requests, this ends the recursion when dependencies form a circle,
    // because a resource is entered before its dependencies are visited.
    if (mResDictionary.contains(fullName)) return;
    const LoadResult<std::shared_ptr<IRes>> found =
        ResManager::Instance()->GetOrCreateRes(fullName, std::move(assetType));
    // An unknown name has nothing to add; a load of it says so.
    if (!found) return;
    const std::shared_ptr<IRes>& res = found.Value();
    // Must come before the dependencies, since each one is pushed to the front. For A depending on
    // B and C, the list grows from A to B, A and then C, B, A, so A loads last.
    AddRes2Array(res);
    // Each dependency goes in front of what brought it in, so it loads first.
    if (const std::vector<std::string>* depends = res->GetDependResList()) {
        for (const std::string& name : *depends) Add2Load(name, std::nullopt);
    }
}

void ResLoader::AddRes2Array(const std::shared_ptr<IRes>& res) {
    if (mResDictionary.contains(res->FullName())) return;
    // One reference per dictionary entry; ReleaseRes and ReleaseAllRes give back exactly one for
    // each entry they remove.
    res->Retain(this);
    mResDictionary.emplace(res->FullName(), res);
    // A Ready resource is held but never waits, so it adds nothing to the count.
    if (res->State() == ResState::Ready) return;
    ++mLoadingCount;
    mWaitLoadList.push_front(res);
}

void ResLoader::LoadSync(std::vector<LoadFailure>& met) {
    while (!mWaitLoadList.empty()) {
        // Taken out of the list and the count before it loads, so a nested load through this
        // loader does not meet it again.
        const std::shared_ptr<IRes> res = std::move(mWaitLoadList.front());
        mWaitLoadList.pop_front();
        --mLoadingCount;
        // A failed resource has no object and the pass goes on; the failure is the caller's to report.
        if (LoadResult<ResAsset> loaded = res->TryLoadSync(); !loaded) met.push_back(loaded.Failure());
    }
}

// Replaces any earlier listener. With nothing waiting, the listener runs before this call returns.
void ResLoader::LoadAsync(std::function<void()> listener) {
    mListener = std::move(listener);
    // Counted before the pass begins, because MayStartNow holds every other resource back until
    // this number is zero.
    mLoadingBundleCount = static_cast<std::int32_t>(
        std::ranges::count_if(mWaitLoadList, [](const auto& res) { return IsBundle(*res); }));
    DoLoadAsync();
}

bool ResLoader::MayStartNow(const IRes& res) const {
    if (IsBundle(res)) return true;
    // Archives come first: no asset starts while an archive counted by LoadAsync is unfinished.
    if (mLoadingBundleCount != 0) return false;
    // A dependency that failed will never be Ready: the resource starts anyway, so that its
    // own load fails and counts as finished instead of holding the whole load back.
    return res.IsDependResLoadFinish() || !DependStillLoading(res);
}

void ResLoader::DoLoadAsync() {
    if (mLoadingCount == 0) {
        // The member is emptied before the call, so the listener runs once and may itself call
        // LoadAsync with a new one.
        if (auto listener = std::exchange(mListener, nullptr)) listener();
        return;
    }
    // Started loads may finish (and so re-enter this pass) before LoadAsync returns, so the
    // ones to start are taken out of the list first.
    std::vector<std::shared_ptr<IRes>> starting;
    for (auto it = mWaitLoadList.begin(); it != mWaitLoadList.end();) {
        if (MayStartNow(**it)) {
            starting.push_back(std::move(*it));
            it = mWaitLoadList.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::shared_ptr<IRes>& res : starting) {
        // A resource may have become Ready since it was queued. It will send no finish call, so
        // its counts are settled here.
        if (res->State() == ResState::Ready) {
            --mLoadingCount;
            if (IsBundle(*res)) --mLoadingBundleCount;
            continue;
        }
        // Registered before the start, because a load that finishes inside LoadAsync would
        // otherwise go unnoticed.
        res->RegisteResListener(FinishListener());
        res->LoadAsync();
    }
    // Everything left had become Ready through another holder meanwhile.
    if (mLoadingCount == 0 && !starting.empty()) {
        if (auto listener = std::exchange(mListener, nullptr)) listener();
    }
}

// The counts drop first because the next pass reads them: the last archive to finish brings
// mLoadingBundleCount to zero, and that lets the waiting assets start. A failed load counts as
// finished too, so the result is ignored.
void ResLoader::OnResLoadFinish(bool /*result*/, IRes& res) {
    --mLoadingCount;
    if (IsBundle(res)) --mLoadingBundleCount;
    DoLoadAsync();
    if (mLoadingCount == 0) {
        // Often the pass above has already run the listener; the exchange then yields null and
        // nothing is called twice.
        if (auto listener = std::exchange(mListener, nullptr)) listener();
    }
}

float ResLoader::Progress() const {
    // Also keeps an empty loader from dividing by zero. With 4 resources held and 1 unfinished,
    // the result is (4 - 1) / 4 = 0.75.
    if (mLoadingCount == 0) return 1;
    const auto held = static_cast<float>(mResDictionary.size());
    return (held - static_cast<float>(mLoadingCount)) / held;
}

bool ResLoader::IsAsset(std::string_view assetName) const {
    return ResManager::Instance()->IsAsset(assetName);
}

// Takes a full name as it stands, without ResolveName. A name this loader does not hold is left
// alone, so another holder's reference is never given back here.
void ResLoader::ReleaseRes(const std::string& fullName) {
    if (fullName.empty()) return;
    ResManager* manager = ResManager::Instance();
    const std::shared_ptr<IRes> res = manager->GetRes(fullName, std::nullopt, false);
    if (res == nullptr) return;
    if (const auto waiting = std::ranges::find(mWaitLoadList, res); waiting != mWaitLoadList.end()) {
        mWaitLoadList.erase(waiting);
        // When the last unfinished resource is withdrawn, the listener is dropped without being
        // called.
        if (--mLoadingCount == 0) mListener = nullptr;
    }
    const auto held = mResDictionary.find(fullName);
    if (held == mResDictionary.end()) return;
    mResDictionary.erase(held);
    // The local pointer keeps the resource alive after its dictionary entry is gone. The listener
    // comes off before the reference is given back, so a load still running cannot call this
    // loader.
    res->UnRegisteResListener(FinishListener());
    res->Release(this);
    manager->ClearOnUpdate();
}

void ResLoader::ReleaseRes(const std::vector<std::string>& names) {
    // Goes from last to first, so names listed in load order are let go in the opposite order.
    for (const std::string& name : std::views::reverse(names)) ReleaseRes(name);
}

void ResLoader::ReleaseAllRes() {
    // Cleared first, so a listener still pending is never called once its resources are released.
    mListener = nullptr;
    mLoadingCount = 0;
    mWaitLoadList.clear();
    if (mResDictionary.empty()) return;
    for (const auto& [name, res] : mResDictionary) {
        res->UnRegisteResListener(FinishListener());
        res->Release(this);
    }
    mResDictionary.clear();
    // Only a manager that still exists has anything to clean up.
    if (auto* manager = dynamic_cast<ResManager*>(IResOwner::Current())) manager->ClearOnUpdate();
}

void ResLoader::Dump() const {
    for (const auto& [name, res] : mResDictionary) Log::I(res->AssetName());
}

}  // namespace zef
