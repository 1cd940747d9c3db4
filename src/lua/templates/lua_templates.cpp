/*
 * Binds text assets, scene object templates and the typed resource loads to Lua under the Engine
 * name. Loads hand scripts a shared asset, and Instantiate turns a template into a scene object
 * through the template instantiator.
 */
#include "lua/templates/lua_templates.h"

#include "engine/assets/Resources.h"
#include "lua/templates/TemplateInstantiator.h"

namespace zef::lua {

void RegisterTemplateExports(BindingRegistry& registry) {
    registry.Class<engine::TextAsset>("Engine", "TextAsset")
        .Property("name", [](const engine::TextAsset& asset) { return asset.name(); })
        .Property("text", [](const engine::TextAsset& asset) { return asset.text(); });
    registry.Class<engine::SceneObjectTemplate>("Engine", "SceneObjectTemplate")
        .Property("name", [](const engine::SceneObjectTemplate& asset) { return asset.name(); })
        .Static("Instantiate",
                [](std::shared_ptr<engine::SceneObjectTemplate> objectTemplate, engine::GameObject* parent) {
                    // Checked before the dereference below, which would be undefined behaviour on
                    // an empty pointer.
                    if (!objectTemplate) throw std::invalid_argument("Instantiate needs a template");
                    return Instantiate(*objectTemplate, parent);
                });
    // Each loader fixes the asset type in its lambda, since a script can pass only the name.
    registry.Class<engine::Resources>("Engine", "Resources")
        .Static(
            "LoadSceneObject",
            [](std::string_view name) { return engine::Resources::Load<engine::SceneObjectTemplate>(name); })
        .Static("LoadTextAsset",
                [](std::string_view name) { return engine::Resources::Load<engine::TextAsset>(name); });
}

}  // namespace zef::lua
