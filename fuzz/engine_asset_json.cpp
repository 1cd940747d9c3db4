// The engine's JSON asset kinds (scene, sprite, atlas, mesh, material) as they come out of an
// archive or the resources folder: the first byte picks the kind, the rest is the file. Every
// input becomes an asset or is refused with std::runtime_error naming the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/AssetFormats.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/SceneObjectTemplate.h"

namespace {

using namespace zef::engine;

// One stored file, and a 4 x 4 texture called "atlas" for sprites and atlases to cut.
class OneFileSource : public assetformats::AssetSource {
  public:
    explicit OneFileSource(std::string_view bytes) : mBytes(bytes) {}
    bool Has(const std::string&) const override { return true; }
    std::string Read(const std::string&) const override { return std::string(mBytes); }
    std::shared_ptr<Texture2D> LoadTexture(std::string_view name) override {
        if (name != "atlas") return nullptr;
        auto texture = std::make_shared<Texture2D>();
        texture->width = 4;
        texture->height = 4;
        texture->pixels.resize(4 * 4 * 4);
        return texture;
    }

  private:
    std::string_view mBytes;
};

struct JsonKind {
    const char* storedName;
    std::type_index type;
};

const std::array<JsonKind, 5> kKinds = {{
    {"f.scene.json", typeid(SceneAsset)},
    {"f.sprite.json", typeid(Sprite)},
    {"f.atlas.json", typeid(SpriteAtlas)},
    {"f.mesh.json", typeid(Mesh)},
    {"f.material.json", typeid(Material)},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const JsonKind& kind = kKinds[data[0] % kKinds.size()];
    OneFileSource source(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        assetformats::Decode(source, "f", {kind.storedName, kind.type});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
