/*
 * Binds host asset types to Lua under the Engine name: text assets, the loaded asset kinds, scene
 * object templates and the built-in resource loads. RegisterTemplateExports is the entry point and
 * calls RegisterAssetKinds on the same registry, so one call covers both groups. A script
 * typically gets a template from LoadSceneObject and hands it to Instantiate, which checks it and
 * passes it on to the template instantiator. The classes in RegisterAssetKinds offer values and
 * look-ups but no way to load anything.
 */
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
    // Width and height are data members, so small lambdas hand out their values. The two WrapMode
    // names give scripts the enum values that the wrapMode field holds.
    registry.Class<engine::Texture2D>("Engine", "Texture2D")
        .Property("name", &engine::Texture2D::name)
        .Property("width", [](const engine::Texture2D& texture) { return texture.width; })
        .Property("height", [](const engine::Texture2D& texture) { return texture.height; })
        .Enum<engine::TextureWrapMode>("WrapMode", {{"Repeat", engine::TextureWrapMode::Repeat},
                                                    {"Clamp", engine::TextureWrapMode::Clamp}})
        .Field("wrapMode", &engine::Texture2D::wrapMode);
    registry.Class<engine::Sprite>("Engine", "Sprite")
        .Property("name", &engine::Sprite::name)
        .Property("texture", &engine::Sprite::texture)
        .Property("rect", &engine::Sprite::rect)
        .Property("pivot", &engine::Sprite::pivot);
    // Describe documents the entry added just before it in the chain, so a new entry must not be
    // slipped in between GetSprite and its Describe.
    registry.Class<engine::SpriteAtlas>("Engine", "SpriteAtlas")
        .Property("name", &engine::SpriteAtlas::name)
        .Property("spriteCount", &engine::SpriteAtlas::spriteCount)
        .Method("GetSprite", &engine::SpriteAtlas::GetSprite)
        .Describe("", {"name"});
    registry.Class<engine::Shader>("Engine", "Shader")
        .Property("name", &engine::Shader::name)
        .Property("source", &engine::Shader::source);
    registry.Class<engine::AudioClip>("Engine", "AudioClip")
        .Property("name", &engine::AudioClip::name)
        .Property("format", &engine::AudioClip::format)
        .Property("bytes", &engine::AudioClip::bytes);
    // Meshes and materials are described with the render room (RenderExports).
    registry.Class<engine::SceneAsset>("Engine", "SceneAsset")
        .Property("name", &engine::SceneAsset::name)
        .Property("objectCount", [](const engine::SceneAsset& scene) { return scene.objects().size(); });
    // Scripts load from archives through the resource loaders; they only look inside here.
    registry.Class<engine::AssetArchive>("Engine", "AssetArchive")
        .Property("name", &engine::AssetArchive::name)
        .Property("isUnloaded", &engine::AssetArchive::isUnloaded)
        .Method("GetAllAssetNames", &engine::AssetArchive::GetAllAssetNames)
        .Method("Contains", &engine::AssetArchive::Contains)
        .Describe("True when the name finds an asset of any kind", {"name"});
}

}  // namespace

void RegisterTemplateExports(BindingRegistry& registry) {
    registry.Class<engine::TextAsset>("Engine", "TextAsset")
        .Property("name", &engine::TextAsset::name)
        .Property("text", &engine::TextAsset::text)
        .Property("bytes", &engine::TextAsset::bytes);
    RegisterAssetKinds(registry);
    // Instantiate is bound as a static, so the template is an ordinary first argument and not the
    // receiver of the call.
    registry.Class<engine::SceneObjectTemplate>("Engine", "SceneObjectTemplate")
        .Property("name", &engine::SceneObjectTemplate::name)
        .Static("Instantiate",
                [](std::shared_ptr<engine::SceneObjectTemplate> objectTemplate, engine::GameObject* parent) {
                    // An empty pointer has to be stopped here, because the next line dereferences
                    // it to get the reference the instantiator takes.
                    if (!objectTemplate) throw std::invalid_argument("Instantiate needs a template");
                    // This is the free function from TemplateInstantiator.h, not the static being
                    // bound. Its exceptions pass through this lambda unchanged.
                    return Instantiate(*objectTemplate, parent);
                })
        .Describe("A new object built from the template, under parent (nil: at the root)",
                  {"objectTemplate", "parent"});
    // Lua cannot supply a C++ template argument, so each asset type gets its own named loader that
    // fixes the type. Offering another type to scripts means adding another Static here.
    registry.Class<engine::Resources>("Engine", "Resources")
        .Static(
            "LoadSceneObject",
            [](std::string_view name) { return engine::Resources::Load<engine::SceneObjectTemplate>(name); })
        .Describe("The built-in scene object template of that name, or nil", {"name"})
        .Static("LoadTextAsset",
                [](std::string_view name) { return engine::Resources::Load<engine::TextAsset>(name); })
        .Describe("The built-in text resource of that name, or nil", {"name"});
}

}  // namespace zef::lua
