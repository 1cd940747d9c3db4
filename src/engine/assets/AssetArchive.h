#pragma once
// An asset archive: a zip file of assets, opened from a file or from downloaded bytes
// (ArchiveWebRequest.h). Assets are found by their stored name inside the archive, with or
// without their suffix ("ui/panel" finds "ui/panel.template.json"), typed or of any kind, by
// the same rules as the built-in resources folder (Resources.h).
//
// Ownership: the archive is shared (resource objects hold it); it keeps the zip open until
// Unload() or its last holder lets go. Each asset is read once: while anyone holds it, loading
// the same name and kind again gives the same object. Unload(true) also releases every object
// loaded from the archive (Asset::Release, their content goes for all holders); Unload(false)
// leaves them alive. After Unload the archive loads nothing.
//
// Errors: opening throws std::runtime_error naming the archive and the fault (missing file,
// not a zip, truncated or inconsistent). A synchronous load gives null for a name the archive
// does not hold and throws std::runtime_error for an entry that cannot be read (a damaged
// entry fails its CRC check) or decoded, and for a load after Unload. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoadOperation.h"

namespace zef::engine {

class AssetArchive : public Asset, public std::enable_shared_from_this<AssetArchive> {
  public:
    // The archive's name is the file name. Android's package addresses of the
    // streaming-assets folder open the file they stand for (Application.h).
    static std::shared_ptr<AssetArchive> OpenFromFile(const std::filesystem::path& pathOrAddress);
    // Opens zip bytes held in memory, under `name`.
    static std::shared_ptr<AssetArchive> OpenFromMemory(std::string name, std::string bytes);
    ~AssetArchive() override;
    AssetArchive(const AssetArchive&) = delete;
    AssetArchive& operator=(const AssetArchive&) = delete;

    // Stored names of the files in the archive (folders left out), in archive order.
    std::vector<std::string> GetAllAssetNames() const;
    // True when `name` finds an asset of any kind.
    bool Contains(std::string_view name) const;
    // Reads every entry through, so each passes its CRC check, holding one read chunk at a
    // time; throws std::runtime_error naming the first damaged one. An archive that opens may
    // still hold damaged entries.
    void VerifyEntries() const;

    // The asset `name` as `type` (any kind when empty), or null when the archive has none.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, const AssetTypeFilter& type = {});
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return AssetCast<T>(LoadAsset(name, AssetTypeOf<T>()));
    }
    // The same load on a later frame, never inside this call. The operation keeps the
    // archive alive until it completes; one that finds the archive unloaded fails.
    std::shared_ptr<AssetLoadOperation> LoadAssetAsync(std::string_view name,
                                                       const AssetTypeFilter& type = {});

    // Closes the archive; with `unloadAllLoadedObjects` the objects it gave out are released.
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return mZip == nullptr; }

  protected:
    void DropContent() override { Unload(true); }

  private:
    struct Zip;
    class Source;
    AssetArchive(std::string name, std::unique_ptr<Zip> zip);

    std::unique_ptr<Zip> mZip;
    // Objects given out, by stored name and kind, so a second load shares them and Unload can
    // release them.
    std::map<std::pair<std::string, std::type_index>, std::weak_ptr<Asset>> mLoaded;
};

}  // namespace zef::engine
