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

    // Adds and loads `assetName` at once; its object when it is a T, else null.
    template <typename T>
    std::shared_ptr<T> LoadSync(const std::string& assetName) {
        return DoLoadSync(ResolveName(assetName), AssetTypeOf<T>()).template As<T>();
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
    ResAsset DoLoadSync(const std::string& fullName, ResAssetType assetType);
    void Add2Load(const std::string& fullName, ResAssetType assetType);
    void AddRes2Array(const std::shared_ptr<IRes>& res);
    void LoadSync();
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
