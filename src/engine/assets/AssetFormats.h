#pragma once
// How a name becomes an asset, shared by the built-in resources folder and asset archives:
// which stored files a name may stand for (the name itself or the name with one of the kind's
// suffixes), and how each kind is read from its file. Used only inside the assets folder.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"

namespace zef::engine::assetformats {

// A place that stores files by name (a folder, an archive).
class AssetSource {
  public:
    virtual ~AssetSource() = default;
    virtual bool Has(const std::string& storedName) const = 0;
    // Throws std::runtime_error when the file cannot be read.
    virtual std::string Read(const std::string& storedName) const = 0;
    // The texture called `name` in the same place, for sprites and atlases; null when none.
    virtual std::shared_ptr<Texture2D> LoadTexture(std::string_view name) = 0;
};

struct StoredAsset {
    std::string storedName;
    std::type_index type;
};

// True when a file of that name loads as a text asset: its longest known suffix is a text
// suffix, or it has none ("a.json" is text, "a.template.json" a template).
bool IsTextFile(std::string_view storedName);

// The file `name` stands for when loaded as `filter`: first the name with each suffix of the
// kinds that filter allows (kinds in a fixed order, text first), then the name itself, whose
// kind its own suffix tells (a file of no known suffix is text). Nothing when none exists.
using Exists = std::function<bool(const std::string& storedName)>;
std::optional<StoredAsset> Find(const Exists& exists, std::string_view name, const AssetTypeFilter& filter);

// Reads the stored file as its kind, named `name`. Throws std::runtime_error naming the file
// and the fault when the content is not a valid file of that kind.
std::shared_ptr<Asset> Decode(AssetSource& source, std::string_view name, const StoredAsset& stored);

}  // namespace zef::engine::assetformats
