/*
 * Turns the texts a layout carries into object references and assets when its components awake.
 * Component paths go through ResolveObjectPath, sprites through Resources, and controllers through
 * LoadBuiltInController, which decrypts their texts. Each Awake empties the texts it has used, so
 * running it again does not resolve them twice.
 */
#include "ui/ScreenData.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/assets/Resources.h"
#include "lua/templates/ObjectPaths.h"
#include "util/XXTEA.h"

namespace zef {
namespace {

std::weak_ptr<engine::Component> ComponentAt(engine::GameObject& from, const std::string& pathAndType,
                                             const std::string& field) {
    // The cast gives null both when nothing was found and when the object found is not a
    // component, so one check covers both. `field` serves the error message.
    auto component = std::dynamic_pointer_cast<engine::Component>(ResolveObjectPath(from, pathAndType));
    if (component == nullptr) {
        throw std::runtime_error("PreserveStripedCode: " + field + " \"" + pathAndType +
                                 "\" names no component (path:Type expected)");
    }
    return component;
}

std::optional<std::string> BuiltInText(const std::string& assetName) {
    const auto asset = engine::Resources::LoadText(assetName);
    // A missing asset is reported as no value, which keeps it distinct from an asset whose text is
    // empty.
    if (asset == nullptr) return std::nullopt;
    return XXTEA::ZefResDecrypt(asset->text());
}

}  // namespace

std::shared_ptr<engine::AnimatorController> LoadBuiltInController(const std::string& assetName) {
    return engine::LoadControllerAsset(assetName, BuiltInText);
}

void UILanguage::Awake() {
    // The list is taken out before the loop, so an entry that throws also leaves TextListPaths
    // empty.
    for (const std::string& entry : std::exchange(TextListPaths, {})) {
        // Split at the first '=': "Title=Panel/Label" gives the key "Title" and resolves
        // "Panel/Label:TextLabel". A later '=' stays in the path.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos)
            throw std::runtime_error("UILanguage: \"" + entry + "\" is not Key=path");
        auto label = std::dynamic_pointer_cast<engine::TextLabel>(
            ResolveObjectPath(*gameObject(), entry.substr(equals + 1) + ":TextLabel"));
        TextList.push_back({entry.substr(0, equals), label});
    }
}

void FloorBoardRoot::Awake() {
    // Without a name, a sprite assigned directly is kept.
    if (spriteName.empty()) return;
    sprite = engine::Resources::Load<engine::Sprite>(spriteName);
    if (sprite == nullptr) throw std::runtime_error("FloorBoardRoot: no sprite named '" + spriteName + "'");
    spriteName.clear();
}

void PreserveStripedCode::Awake() {
    if (!circleCollider2DPath.empty())
        circleCollider2D = ComponentAt(*gameObject(), std::exchange(circleCollider2DPath, {}), "circleCollider2D");
    if (!edgeCollider2DPath.empty())
        edgeCollider2D = ComponentAt(*gameObject(), std::exchange(edgeCollider2DPath, {}), "edgeCollider2D");
    if (!animatorControllerName.empty()) {
        // Held in a local because the field is already empty when the error message needs the
        // name.
        const std::string name = std::exchange(animatorControllerName, {});
        animatorController = LoadBuiltInController(name);
        if (animatorController == nullptr)
            throw std::runtime_error("PreserveStripedCode: no animator controller named '" + name + "'");
    }
}

}  // namespace zef
