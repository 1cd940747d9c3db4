/*
 * Finds and reads assets in a folder on disk, leaving suffix rules and decoding to assetformats.
 * Loading wraps the current root in a FolderSource, lets Find probe it for a stored file, then
 * hands the source and the match to Decode. Locating stops after the probe and returns the path.
 * The root is a plain global, so changing it affects later lookups.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/assets/AssetFormats.h"

namespace zef::engine {

namespace {

std::filesystem::path gRoot;

class FolderSource : public assetformats::AssetSource {
  public:
    explicit FolderSource(std::filesystem::path root) : mRoot(std::move(root)) {}

    bool Has(const std::string& storedName) const override {
        std::error_code error;
        // The error_code overload makes a failed check, such as an unreadable directory, count as
        // absent instead of throwing.
        return std::filesystem::is_regular_file(mRoot / storedName, error);
    }
    std::string Read(const std::string& storedName) const override {
        const auto path = mRoot / storedName;
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty file is valid and gives an empty string, so a failed open has to be told from
        // the stream's state, not the length.
        if (!in.is_open() || in.bad())
            throw std::runtime_error("cannot read the built-in resource " + path.string());
        return bytes;
    }
    std::shared_ptr<Texture2D> LoadTexture(std::string_view name) override {
        return Resources::Load<Texture2D>(name);
    }

  private:
    std::filesystem::path mRoot;
};

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    gRoot = std::move(root);
}

std::filesystem::path Resources::Root() {
    if (!gRoot.empty()) return gRoot;
    return std::filesystem::path(Application::dataPath()) / "Resources";
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view name) {
    return Locate(name, AssetTypeOf<TextAsset>());
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view name, const AssetTypeFilter& type) {
    const FolderSource source(Root());
    const auto stored = assetformats::Find([&](const std::string& s) { return source.Has(s); }, name, type);
    if (!stored) return std::nullopt;
    return Root() / stored->storedName;
}

std::shared_ptr<Asset> Resources::Load(std::string_view name, const AssetTypeFilter& type) {
    FolderSource source(Root());
    const auto stored = assetformats::Find([&](const std::string& s) { return source.Has(s); }, name, type);
    if (!stored) return nullptr;
    return assetformats::Decode(source, name, *stored);
}

std::shared_ptr<AssetLoadOperation> Resources::LoadAsync(std::string_view name, const AssetTypeFilter& type) {
    // The name is copied because the caller's view may be gone by the time the load runs. The root
    // is looked up then too, so a SetRoot call made in between applies to this load.
    return AssetLoadOperation::Schedule([name = std::string(name), type] { return Load(name, type); });
}

}  // namespace zef::engine
