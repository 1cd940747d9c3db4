/*
 * Opens a zip with libzip from a file or a memory buffer, indexes its file entries by name and
 * turns entries into assets on request. Both open functions fill a Zip and run ReadIndex before
 * the archive is handed out. A load goes from LoadAsset through assetformats::Find to a stored
 * name, then to Decode, which calls back through Source for the bytes and for textures. A null
 * mZip marks an unloaded archive. mLoaded holds weak pointers, so live objects are shared without
 * being kept alive.
 */
#include "engine/assets/AssetArchive.h"

#include <zip.h>

#include <algorithm>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/assets/AssetFormats.h"

namespace zef::engine {

namespace {

// Entries claiming more than this are refused before any memory is taken, so a damaged or
// hostile header cannot ask for gigabytes.
constexpr zip_uint64_t kMaxEntrySize = zip_uint64_t{1} << 30;
// Entries are read this much at a time.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void FailToOpen(const std::string& name, const std::string& reason) {
    throw std::runtime_error("cannot open the asset archive " + name + ": " + reason);
}

}  // namespace

// The destructor body runs before the members are destroyed, so the handle is discarded while
// `bytes`, which it may still read from, exists.
struct AssetArchive::Zip {
    zip_t* handle = nullptr;
    std::string bytes;  // the archive itself when opened from memory; libzip reads from it
    std::vector<std::string> names;
    std::map<std::string, zip_uint64_t, std::less<>> indexByName;

    ~Zip() {
        if (handle) zip_discard(handle);
    }

    void ReadIndex() {
        const zip_int64_t count = zip_get_num_entries(handle, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* entry = zip_get_name(handle, static_cast<zip_uint64_t>(i), 0);
            if (!entry) continue;
            std::string name(entry);
            if (name.empty() || name.back() == '/') continue;
            // The first entry of a repeated name wins and later ones are ignored. The zip's own
            // index is kept because skipped entries make positions in `names` differ from it.
            if (indexByName.emplace(name, static_cast<zip_uint64_t>(i)).second)
                names.push_back(std::move(name));
        }
    }

    // The entry's bytes; with `keep` false none (only one chunk is held at a time), for an
    // entry read only to pass its CRC check.
    std::string ReadEntry(const std::string& archiveName, const std::string& entryName, bool keep = true) const {
        const auto where = [&] { return "asset archive " + archiveName + ", entry " + entryName + ": "; };
        // at() throws std::out_of_range for an unindexed name, so callers pass names taken from
        // the index.
        const zip_uint64_t index = indexByName.at(entryName);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(handle, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            throw std::runtime_error(where() + zip_strerror(handle));
        }
        if (stat.size > kMaxEntrySize) throw std::runtime_error(where() + "too large");
        zip_file_t* file = zip_fopen_index(handle, index, 0);
        if (!file) throw std::runtime_error(where() + zip_strerror(handle));
        // The header's size is only a claim: the buffer grows with the bytes that really come,
        // so a small damaged archive cannot make us reserve a gigabyte. Reading to the end is
        // what makes libzip check the CRC.
        std::string bytes;
        std::size_t total = 0;
        zip_int64_t read = 0;
        // The bound is <= so that one more read follows the last byte and reaches the end. For
        // 100000 bytes the reads give 65536, 34464 and 0. An entry longer than its header says
        // stops the loop once total passes the size.
        while (total <= stat.size) {
            const std::size_t at = keep ? bytes.size() : 0;
            bytes.resize(at + kReadChunk);
            read = zip_fread(file, bytes.data() + at, kReadChunk);
            // A failed read returns -1; counting it as 0 lets the resize below cut the buffer back
            // to the bytes already read.
            const auto got = static_cast<std::size_t>(std::max<zip_int64_t>(read, 0));
            bytes.resize(at + got);
            total += got;
            if (read <= 0) break;
        }
        // The text is copied here because zip_fclose frees the file it belongs to.
        std::string error = read < 0 ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (!error.empty()) throw std::runtime_error(where() + "damaged (" + error + ")");
        if (total != stat.size) throw std::runtime_error(where() + "damaged (size differs from its header)");
        if (!keep) bytes.clear();
        return bytes;
    }
};

// Lends the archive to the decoders for the length of one LoadAsset call. LoadTexture goes back
// into LoadAsset, so a texture used by several sprites is one shared object while someone holds
// it.
class AssetArchive::Source : public assetformats::AssetSource {
  public:
    explicit Source(AssetArchive& archive) : mArchive(archive) {}
    bool Has(const std::string& storedName) const override {
        return mArchive.mZip->indexByName.contains(storedName);
    }
    std::string Read(const std::string& storedName) const override {
        return mArchive.mZip->ReadEntry(mArchive.name(), storedName);
    }
    std::shared_ptr<Texture2D> LoadTexture(std::string_view name) override {
        return mArchive.LoadAsset<Texture2D>(name);
    }

  private:
    AssetArchive& mArchive;
};

AssetArchive::AssetArchive(std::string name, std::unique_ptr<Zip> zip)
    : Asset(std::move(name)), mZip(std::move(zip)) {}

// Defined here, where Zip is a complete type, as the unique_ptr needs in order to delete it.
AssetArchive::~AssetArchive() = default;

std::shared_ptr<AssetArchive> AssetArchive::OpenFromFile(const std::filesystem::path& pathOrAddress) {
    const std::filesystem::path path = Application::LocalPathOf(pathOrAddress.string());
    const std::string name = path.filename().string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) FailToOpen(name, "no file " + path.string());
    if (std::filesystem::file_size(path, error) == 0) FailToOpen(name, "the file is empty");
    auto zip = std::make_unique<Zip>();
    int code = 0;
    zip->handle = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip->handle) FailToOpen(name, ZipErrorText(code));
    zip->ReadIndex();
    return std::shared_ptr<AssetArchive>(new AssetArchive(name, std::move(zip)));
}

std::shared_ptr<AssetArchive> AssetArchive::OpenFromMemory(std::string name, std::string bytes) {
    if (bytes.empty()) FailToOpen(name, "no bytes");
    auto zip = std::make_unique<Zip>();
    // The bytes move into the heap-held Zip before the source is made, because libzip keeps a
    // pointer to them instead of a copy. Moving the unique_ptr later leaves that address
    // unchanged.
    zip->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip->bytes.data(), zip->bytes.size(), 0, &error);
    if (source) zip->handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip->handle) {
        // A successful open takes over the source; after a failed one it is still ours to free.
        if (source) zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        FailToOpen(name, reason);
    }
    zip_error_fini(&error);
    zip->ReadIndex();
    return std::shared_ptr<AssetArchive>(new AssetArchive(std::move(name), std::move(zip)));
}

std::vector<std::string> AssetArchive::GetAllAssetNames() const {
    return mZip ? mZip->names : std::vector<std::string>{};
}

void AssetArchive::VerifyEntries() const {
    if (!mZip) throw std::runtime_error("the asset archive " + name() + " is unloaded");
    for (const std::string& entry : mZip->names) mZip->ReadEntry(name(), entry, false);
}

bool AssetArchive::Contains(std::string_view name) const {
    if (!mZip) return false;
    const auto exists = [this](const std::string& stored) { return mZip->indexByName.contains(stored); };
    return assetformats::Find(exists, name, std::nullopt).has_value();
}

std::shared_ptr<Asset> AssetArchive::LoadAsset(std::string_view name, const AssetTypeFilter& type) {
    if (!mZip) throw std::runtime_error("the asset archive " + this->name() + " is unloaded");
    Source source(*this);
    const auto stored = assetformats::Find([&](const std::string& s) { return source.Has(s); }, name, type);
    if (!stored) return nullptr;
    // Keyed by stored name, so "ui/panel" and "ui/panel.template.json" share one object, which
    // keeps the name it was first asked by. The reference stays valid if Decode loads a texture
    // and adds to the map, since std::map does not move its elements.
    auto& slot = mLoaded[{stored->storedName, stored->type}];
    // A released object has lost its content, so it is decoded afresh. If Decode throws, the slot
    // stays as it was and the next load tries again.
    if (auto loaded = slot.lock(); loaded && loaded->isLoaded()) return loaded;
    auto asset = assetformats::Decode(source, name, *stored);
    slot = asset;
    return asset;
}

std::shared_ptr<AssetLoadOperation> AssetArchive::LoadAssetAsync(std::string_view name,
                                                                 const AssetTypeFilter& type) {
    // The name is copied because the caller's view may be gone by the time the load runs.
    return AssetLoadOperation::Schedule(
        [self = shared_from_this(), name = std::string(name), type] { return self->LoadAsset(name, type); });
}

void AssetArchive::Unload(bool unloadAllLoadedObjects) {
    // The table is emptied in both modes, so after Unload(false) a later Unload(true) finds
    // nothing to release.
    auto loaded = std::move(mLoaded);
    mLoaded.clear();
    mZip.reset();
    if (!unloadAllLoadedObjects) return;
    for (auto& [key, object] : loaded) {
        if (auto asset = object.lock()) asset->Release();
    }
}

}  // namespace zef::engine
