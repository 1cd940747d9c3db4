#pragma once
// ResFactory: makes the resource object of the right kind for a name. Called by the
// resource manager when its table has no object for a name yet (and by scripts); the caller
// owns the result and no reference is counted on it.
//
// Names with a route prefix go to their kind without a table lookup; any other name must be
// the full name of a package index entry, which makes an archive (BundleRes) or an asset
// inside an archive (AssetRes).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "res/IRes.h"

namespace zef {

struct AssetUnit;

class ResFactory {
  public:
    // The network picture or built-in resource for a prefixed name; otherwise the kind for
    // the index entry with this full name (IResOwner::Current()'s index), or null when no
    // entry has it (nick names are not looked at).
    static std::shared_ptr<IRes> Create(std::string_view fullName, ResAssetType assetType);
    // An archive for an entry of type 9, otherwise an asset inside an archive.
    static std::shared_ptr<IRes> Create(const AssetUnit& assetUnit, ResAssetType assetType);

    // The entry type that marks an asset archive.
    static constexpr std::int16_t kBundleAssetType = 9;
};

}  // namespace zef
