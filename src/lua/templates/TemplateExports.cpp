#include "lua/templates/TemplateExports.h"

#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/assets/Texture2D.h"
#include "lua/templates/TemplateInstantiator.h"

namespace zef::lua {

namespace {

// What scripts read of the loaded asset kinds; the content itself stays with the host. Meshes
// and materials are engine/render's, with their faces in RenderExports.
void RegisterAssetKinds(BindingRegistry& registry) {
    registry.Class<engine::Texture2D>("Engine", "Texture2D")
        .Property("name", [](const engine::Texture2D& texture) { return texture.name(); })
        .Property("width", [](const engine::Texture2D& texture) { return texture.width; })
        .Property("height", [](const engine::Texture2D& texture) { return texture.height; });
    registry.Class<engine::Sprite>("Engine", "Sprite")
        .Property("name", [](const engine::Sprite& sprite) { return sprite.name(); })
        .Property("texture", [](const engine::Sprite& sprite) { return sprite.texture(); })
        .Property("rect", [](const engine::Sprite& sprite) { return sprite.rect(); })
        .Property("pivot", [](const engine::Sprite& sprite) { return sprite.pivot(); });
    registry.Class<engine::SpriteAtlas>("Engine", "SpriteAtlas")
        .Property("name", [](const engine::SpriteAtlas& atlas) { return atlas.name(); })
        .Property("spriteCount", [](const engine::SpriteAtlas& atlas) { return atlas.spriteCount(); })
        .Method("GetSprite",
                [](const engine::SpriteAtlas& atlas, std::string name) { return atlas.GetSprite(name); });
    registry.Class<engine::Shader>("Engine", "Shader")
        .Property("name", [](const engine::Shader& shader) { return shader.name(); })
        .Property("source", [](const engine::Shader& shader) { return shader.source(); });
    registry.Class<engine::AudioClip>("Engine", "AudioClip")
        .Property("name", [](const engine::AudioClip& clip) { return clip.name(); })
        .Property("format", [](const engine::AudioClip& clip) { return clip.format(); })
        .Property("bytes", [](const engine::AudioClip& clip) { return clip.bytes(); });
    // Meshes and materials are described with the render room (RenderExports).
    registry.Class<engine::SceneAsset>("Engine", "SceneAsset")
        .Property("name", [](const engine::SceneAsset& scene) { return scene.name(); })
        .Property("objectCount", [](const engine::SceneAsset& scene) { return scene.objects().size(); });
    // Scripts load from archives through the resource loaders; they only look inside here.
    registry.Class<engine::AssetArchive>("Engine", "AssetArchive")
        .Property("name", [](const engine::AssetArchive& archive) { return archive.name(); })
        .Property("isUnloaded", &engine::AssetArchive::isUnloaded)
        .Method("GetAllAssetNames", &engine::AssetArchive::GetAllAssetNames)
        .Method("Contains", &engine::AssetArchive::Contains);
}

}  // namespace

void RegisterTemplateExports(BindingRegistry& registry) {
    registry.Class<engine::TextAsset>("Engine", "TextAsset")
        .Property("name", [](const engine::TextAsset& asset) { return asset.name(); })
        .Property("text", [](const engine::TextAsset& asset) { return asset.text(); })
        .Property("bytes", [](const engine::TextAsset& asset) { return asset.bytes(); });
    RegisterAssetKinds(registry);
    registry.Class<engine::SceneObjectTemplate>("Engine", "SceneObjectTemplate")
        .Property("name", [](const engine::SceneObjectTemplate& asset) { return asset.name(); })
        .Static("Instantiate",
                [](std::shared_ptr<engine::SceneObjectTemplate> objectTemplate, engine::GameObject* parent) {
                    if (!objectTemplate) throw std::invalid_argument("Instantiate needs a template");
                    return Instantiate(*objectTemplate, parent);
                });
    registry.Class<engine::Resources>("Engine", "Resources")
        .Static(
            "LoadSceneObject",
            [](std::string_view name) { return engine::Resources::Load<engine::SceneObjectTemplate>(name); })
        .Static("LoadTextAsset",
                [](std::string_view name) { return engine::Resources::Load<engine::TextAsset>(name); });
}

}  // namespace zef::lua
