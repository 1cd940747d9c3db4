#pragma once
// The built-in resources folder: assets that ship inside the app, loaded by name without
// extension ("build_config" finds "build_config.json", "ui/icon" finds "ui/icon.png"). The
// root is the content build's "Resources" folder (Application::dataPath() + "/Resources")
// unless set otherwise. Each kind has its file suffixes (AssetKinds.h, SceneObjectTemplate.h);
// a name that is empty, absolute or has a ".." part finds nothing. Every load reads the file
// again and gives a new object; the caller owns it through its shared pointer.
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetLoadOperation.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/assets/Texture2D.h"

namespace zef::engine {

class Resources {
  public:
    // An empty path goes back to the default root.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    // The file for `name` as a text asset: the first of name + ".txt", ".json", ".bytes",
    // ".lua", ".xml", ".csv", ".html", ".yaml", then the file named exactly `name`.
    static std::optional<std::filesystem::path> Locate(std::string_view name);
    // The file for `name` as `type` (any kind when empty): the name with each suffix of the
    // allowed kinds in turn, then the file named exactly `name` when its suffix fits.
    static std::optional<std::filesystem::path> Locate(std::string_view name, const AssetTypeFilter& type);

    // Reads the asset `name` as `type` (any kind when empty); null when there is none. Throws
    // std::runtime_error naming the file when it exists but cannot be read or is not a valid
    // file of its kind.
    static std::shared_ptr<Asset> Load(std::string_view name, const AssetTypeFilter& type = {});
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return AssetCast<T>(Load(name, AssetTypeOf<T>()));
    }
    static std::shared_ptr<TextAsset> LoadText(std::string_view name) { return Load<TextAsset>(name); }

    // The same load on a later frame (never inside this call); a missing asset completes
    // with no asset and no error, a broken one with the error.
    static std::shared_ptr<AssetLoadOperation> LoadAsync(std::string_view name,
                                                         const AssetTypeFilter& type = {});

    // Drops the caller's hold; the content goes when the last holder lets go.
    template <typename T>
    static void Unload(std::shared_ptr<T>& asset) {
        asset.reset();
    }
};

}  // namespace zef::engine
