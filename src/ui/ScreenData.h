#pragma once
// Data holders that screen layouts carry for the scripts (UILanguage) or for nothing in the
// host at all (FloorBoardRoot keeps a tile board's settings; PreserveStripedCode keeps
// references that make the build keep those engine types).
// Layouts give their references as texts (lua/templates/ObjectPaths.h), resolved on Awake.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetKinds.h"
#include "engine/object/Component.h"
#include "engine/text/TextLabel.h"

namespace zef {

class UILanguage : public engine::Behaviour {
  public:
    struct LanguageData {
        std::string Key;
        std::weak_ptr<engine::TextLabel> Text;
    };
    std::vector<LanguageData> TextList;
    // A layout's labels: "Key=path", the text label on the object at path; appended on Awake.
    std::vector<std::string> TextListPaths;

    void Awake() override;
};

class FloorBoardRoot : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vector2 itemSize{1, 1};
    engine::Vector2 mapSize{2, 2};
    int orderLayer = 0;
    std::string item_name = "item_{0}";
    // A layout's sprite, by asset name; loaded on Awake.
    std::string spriteName;

    void Awake() override;
};

// The built-in controller asset of that name (its texts decrypted, as a packed build may have
// encrypted them); null when there is none. Throws as engine::LoadControllerAsset does.
std::shared_ptr<engine::AnimatorController> LoadBuiltInController(const std::string& assetName);

class PreserveStripedCode : public engine::Behaviour {
  public:
    std::shared_ptr<engine::AnimatorController> animatorController;
    std::weak_ptr<engine::Component> circleCollider2D;
    std::weak_ptr<engine::Component> edgeCollider2D;
    // A layout's colliders, as "path:Type"; resolved on Awake.
    std::string circleCollider2DPath;
    std::string edgeCollider2DPath;
    // A layout's controller, by the name of a built-in controller asset; loaded on Awake.
    std::string animatorControllerName;

    void Awake() override;
};

}  // namespace zef
