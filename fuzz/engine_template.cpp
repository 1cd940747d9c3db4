// Scene object templates from content: every input either becomes a scene object tree or is
// refused with a clear error (std::runtime_error from the reader, std::invalid_argument for
// components or fields the binding registry does not know). Nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/assets/SceneObjectTemplate.h"
#include "engine/loop/Player.h"
#include "engine/object/World.h"
#include "lua/exports/EngineExports.h"
#include "lua/templates/TemplateInstantiator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zef::engine::Player player;
    static const bool registered = [] {
        auto& registry = zef::lua::BindingRegistry::Instance();
        zef::lua::RegisterEngineExports(registry);
        registry.LinkBases();
        return true;
    }();
    (void)registered;
    try {
        const zef::engine::SceneObjectTemplate objectTemplate(
            "fuzz", zef::engine::ParseTemplateNode({reinterpret_cast<const char*>(data), size}));
        zef::engine::GameObject* root = zef::lua::Instantiate(objectTemplate);
        player.world().DestroyImmediate(root);
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
