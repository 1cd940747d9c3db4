#pragma once
// Data holders that screen layouts carry for the scripts (UILanguage) or for nothing in the
// host at all (FloorBoardRoot keeps a tile board's settings; PreserveStripedCode keeps
// references that make the build keep those engine types).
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
};

class FloorBoardRoot : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vector2 itemSize{1, 1};
    engine::Vector2 mapSize{2, 2};
    int orderLayer = 0;
    std::string item_name = "item_{0}";
};

class PreserveStripedCode : public engine::Behaviour {
  public:
    std::shared_ptr<engine::AnimatorController> animatorController;
    std::weak_ptr<engine::Component> circleCollider2D;
    std::weak_ptr<engine::Component> edgeCollider2D;
};

}  // namespace zef
