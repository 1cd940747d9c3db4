#pragma once
// ResLoader: the handle through which one owner (the Lua runtime manager, a script) loads
// content by name and gives it back. Names resolve through the package index (nick name,
// then full name; unknown names pass unchanged, as prefixed names must). Adding a resource
// takes it from ResManager's table together with every archive it depends on, and the
// loader holds exactly one reference on each until ReleaseRes or ReleaseAllRes/Dispose,
// which also mark the manager's table for clean-up. Synchronous loads run dependencies
// first; asynchronous ones start every archive, then the assets once their archives are
// Ready (or, when one failed, have all finished: the asset then fails and the load still
// ends). A loader may be used again after Dispose; destroying it releases what it holds.
// Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "res/IRes.h"

namespace zef::engine {
class AnimationClip;
class AnimatorController;
class AudioClip;
class SceneObjectTemplate;
class Shader;
class Sprite;
class SpriteAtlas;
class TextAsset;
struct Texture2D;
}  // namespace zef::engine

namespace zef {

class ResLoader {
  public:
    ResLoader() = default;
    ~ResLoader();
    ResLoader(const ResLoader&) = delete;
    ResLoader& operator=(const ResLoader&) = delete;

    // Adds and loads `assetName` at once: its object when it is a T, or why there is none
    // (an asset whose archive failed gives the archive's reason). Logs nothing.
    template <typename T>
    LoadResult<std::shared_ptr<T>> Load(const std::string& assetName) {
        const LoadResult<ResAsset> loaded = Load(assetName, AssetTypeOf<T>());
        if (!loaded) return loaded.Failure();
        if (std::shared_ptr<T> object = loaded.Value().template As<T>()) return object;
        return WrongType(assetName);
    }
    // The same as `assetType` (nothing: any type).
    LoadResult<ResAsset> Load(const std::string& assetName, ResAssetType assetType);

    // The loads as the scripts see them: every failure met on the way logged, null when the
    // object is not there or not a T.
    template <typename T>
    std::shared_ptr<T> LoadSync(const std::string& assetName) {
        return LoadReported(ResolveName(assetName), AssetTypeOf<T>()).template As<T>();
    }
    std::shared_ptr<engine::SceneObjectTemplate> LoadSceneObject(const std::string& assetName);
    std::shared_ptr<engine::TextAsset> LoadTextAsset(const std::string& assetName);
    std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& assetName);
    std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlas(const std::string& assetName);
    std::shared_ptr<engine::Sprite> LoadSprite(const std::string& assetName);
    std::shared_ptr<engine::Sprite> LoadSingleSprite(const std::string& assetName) {
        return LoadSprite(assetName);
    }
    std::shared_ptr<engine::Shader> LoadShader(const std::string& assetName);
    std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& assetName);
    // The text of a text asset, decrypted when it is in the encrypted text format.
    std::optional<std::string> LoadJsonSync(const std::string& fileName);
    // The clip in the text asset (".anim.json", decrypted when encrypted); null when missing.
    // Throws std::runtime_error naming the fault when the file is not a valid clip.
    std::shared_ptr<engine::AnimationClip> LoadAnimationClip(const std::string& assetName);
    // The controller in the text asset (".controller.json"), its clips loaded as
    // LoadAnimationClip loads them; null when missing. Throws std::runtime_error naming the
    // fault when the file is not a valid controller or a clip it names is missing or bad.
    std::shared_ptr<engine::AnimatorController> LoadAnimatorController(const std::string& assetName);
    // Adds and loads `assetName` as `assetType` (nothing: any type).
    ResAsset LoadObject(const std::string& assetName, ResAssetType assetType);

    // Adds `assetName` and its archives for the next LoadAsync.
    void AddToLoad(const std::string& assetName);
    // Loads everything added; `listener` is called once all of it has finished (failed
    // loads count as finished), at once when nothing is waiting.
    void LoadAsync(std::function<void()> listener);
    // 1 when nothing is loading, else the share of held resources that finished.
    float Progress() const;
    bool IsAsset(std::string_view assetName) const;

    // Gives back one resource (by full name). Releasing the last waiting one of an
    // asynchronous load drops its completion callback.
    void ReleaseRes(const std::string& fullName);
    // Gives back each name, from the last to the first.
    void ReleaseRes(const std::vector<std::string>& names);
    void ReleaseAllRes();
    void Dispose() { ReleaseAllRes(); }
    // Logs the asset name of every held resource.
    void Dump() const;

    std::int32_t LoadingCount() const { return mLoadingCount; }
    std::size_t HeldCount() const { return mResDictionary.size(); }

  private:
    static std::string ResolveName(const std::string& assetName);
    static LoadFailure WrongType(const std::string& assetName);
    // Adds and loads `fullName`: its object or why there is none. Every failure met on the
    // way, the requested one's included, is added to `met` in order.
    LoadResult<ResAsset> DoLoadSync(const std::string& fullName, ResAssetType assetType,
                                    std::vector<LoadFailure>& met);
    // DoLoadSync with what it met reported.
    ResAsset LoadReported(const std::string& fullName, ResAssetType assetType);
    void Add2Load(const std::string& fullName, ResAssetType assetType);
    void AddRes2Array(const std::shared_ptr<IRes>& res);
    // Loads everything waiting, each dependency before what needs it; failures go to `met`.
    void LoadSync(std::vector<LoadFailure>& met);
    void DoLoadAsync();
    bool MayStartNow(const IRes& res) const;
    void OnResLoadFinish(bool result, IRes& res);
    ResListener FinishListener() { return ResListener::Of<&ResLoader::OnResLoadFinish>(this); }

    std::map<std::string, std::shared_ptr<IRes>> mResDictionary;
    std::list<std::shared_ptr<IRes>> mWaitLoadList;
    std::function<void()> mListener;
    std::int32_t mLoadingCount = 0;
    std::int32_t mLoadingBundleCount = 0;
};

}  // namespace zef
