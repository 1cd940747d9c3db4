/*
 * Turns a template's node tree into live objects in the current player's world. Instantiate checks
 * the player and the template, then Builder walks the nodes depth first, creating each object
 * inactive, placing it, adding its components and setting their fields by reflection. The wanted
 * active flags are collected on the way in activeFlags, which serves twice: its first entry is the
 * root to destroy after a failure, and the whole list is replayed backwards after success.
 */
#include "lua/templates/TemplateInstantiator.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "lua/bind/Reflect.h"
#include "lua/exports/EngineExports.h"

namespace zef::lua {

namespace {

using engine::GameObject;
using engine::TemplateNode;
using engine::TemplateValue;

// Lists convert element by element through recursion, so a list inside a list keeps its nesting.
ReflectValue ToReflectValue(const TemplateValue& value) {
    return std::visit(
        [](const auto& held) -> ReflectValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, TemplateValue::List>) {
                ReflectValue::List list;
                for (const auto& element : held) list.push_back(ToReflectValue(element));
                return ReflectValue{std::move(list)};
            } else if constexpr (std::is_same_v<Held, std::monostate>) {
                return ReflectValue{};
            } else {
                // Every remaining alternative is passed straight to ReflectValue, so a new kind of
                // TemplateValue compiles only if ReflectValue can be built from it or it gets its
                // own branch.
                return ReflectValue{held};
            }
        },
        value.value);
}

struct Builder {
    engine::World& world;
    // In creation order, parents before their children; Instantiate relies on the root being
    // first.
    std::vector<std::pair<GameObject*, bool>> activeFlags;

    GameObject* Build(const TemplateNode& node, GameObject* parent, const std::string& parentPath) {
        GameObject* object = world.CreateGameObject(node.name, parent);
        // The path serves error messages and starts at the template's root, not at the parent in
        // the scene: a root Panel with a child Title gives Panel/Title.
        const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        // Inactive while it is built, so components wake only once everything is in place.
        object->SetActive(false);
        // Recorded before any component is added, so a throw further down still finds the root in
        // the list.
        activeFlags.emplace_back(object, node.active);
        engine::Transform& transform = object->transform();
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
        if (node.rect) {
            engine::RectTransform& rect = object->AddRectTransform();
            rect.anchorMin = node.rect->anchorMin;
            rect.anchorMax = node.rect->anchorMax;
            rect.pivot = node.rect->pivot;
            rect.anchoredPosition = node.rect->anchoredPosition;
            rect.sizeDelta = node.rect->sizeDelta;
        }
        for (const auto& component : node.components) AddComponent(*object, component, path);
        for (const auto& child : node.children) Build(child, object, path);
        return object;
    }

    static void AddComponent(GameObject& object, const engine::TemplateComponent& spec,
                             const std::string& path) {
        const std::string where = "template object " + path + ", component " + spec.type;
        engine::Component* component = nullptr;
        try {
            component = AddComponentNamed(object, spec.type);
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(where + ": " + error.what());
        }
        for (const auto& [field, value] : spec.fields) {
            try {
                // Conversion and assignment share one try block, so either failure is reported
                // with the object path, component and field.
                Reflect::Set(*component, field, ToReflectValue(value));
            } catch (const std::exception& error) {
                throw std::invalid_argument(where + ", field " + field + ": " + error.what());
            }
        }
    }
};

}  // namespace

GameObject* Instantiate(const engine::SceneObjectTemplate& objectTemplate, GameObject* parent) {
    engine::Player* player = engine::Player::Current();
    if (player == nullptr) throw std::logic_error("there is no player, so no world to instantiate into");
    if (!objectTemplate.isLoaded()) {
        throw std::invalid_argument("the template " + objectTemplate.name() + " is unloaded");
    }
    Builder builder{player->world(), {}};
    GameObject* root = nullptr;
    try {
        root = builder.Build(objectTemplate.root(), parent, "");
    } catch (...) {
        // The list is empty when creating the root itself failed, and then there is nothing to
        // destroy. The rethrow keeps the original exception type and message.
        if (!builder.activeFlags.empty()) builder.world.DestroyImmediate(builder.activeFlags.front().first);
        throw;
    }
    // Children first, so a parent's activation finds its children already in their state.
    for (auto it = builder.activeFlags.rbegin(); it != builder.activeFlags.rend(); ++it) {
        // With objects recorded as root, A, A1, B, the flags are applied to B, A1, A and then
        // root.
        it->first->SetActive(it->second);
    }
    return root;
}

}  // namespace zef::lua
