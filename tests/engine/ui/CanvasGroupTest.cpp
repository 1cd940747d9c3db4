/*
 * Checks how groups on nested images change what a canvas draws and what a pointer can hit. Both
 * query helpers rebuild the canvas before reading it, so a test can change a group and ask for the
 * result at once. Alpha is read from the draw list, while raycast blocking is judged by which
 * image is hit at one shared point. Settings pile up within a test, so an expectation can depend
 * on the changes before it.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace zef::engine {
namespace {

// "Back" (a full-screen image) under "Screen" (an image), under "Panel" (an image) with
// "Inner" inside it: each of the last three may get a group.
class CanvasGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player.SetScreenSize(100, 100);
        GameObject* root = player.world().CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        AddImage("Back", root, {100, 100});
        screen = AddImage("Screen", root, {80, 80});
        panel = AddImage("Panel", screen, {60, 60});
        inner = AddImage("Inner", panel, {20, 20});
    }
    GameObject* AddImage(const std::string& name, GameObject* parent, Vector2 size) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        object->AddRectTransform().sizeDelta = size;
        object->AddComponent<Image>();
        return object;
    }
    float AlphaOf(const GameObject* object) {
        canvas->Rebuild();
        for (const auto& item : canvas->drawList()) {
            if (item.raw->gameObject() == object) return item.groupAlpha;
        }
        ADD_FAILURE() << object->name() << " is not drawn";
        // No test expects a negative alpha, so -1 fails the comparison too.
        return -1;
    }
    GameObject* HitAtCentre() {
        canvas->Rebuild();
        // All four images are centred on the screen, so (50, 50) lies in each of them and the hit
        // is the topmost one that still takes pointers.
        Graphic* hit = canvas->Raycast({50, 50});
        return hit ? hit->gameObject() : nullptr;
    }

    Player player;
    Canvas* canvas = nullptr;
    GameObject* screen = nullptr;
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyTheirAlphaUnlessOneIgnoresItsParents) {
    screen->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    panelGroup->alpha = 0.4f;
    EXPECT_FLOAT_EQ(AlphaOf(screen), 0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(inner), 0.2f);  // both groups above it
    panelGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(AlphaOf(inner), 0.4f);
    panelGroup->ignoreParentGroups = false;
    panelGroup->alpha = 3;  // drawn as at most 1
    EXPECT_FLOAT_EQ(AlphaOf(inner), 0.5f);
    panelGroup->SetEnabled(false);
    // The disabled group counts as absent although its alpha is still 3, which leaves Screen's 0.5
    // alone.
    EXPECT_FLOAT_EQ(AlphaOf(inner), 0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(player.world().FindByPath("Canvas/Back")), 1.0f);
}

TEST_F(CanvasGroupTest, AGroupThatDoesNotBlockRaycastsLetsPointersThroughItsWholeSubtree) {
    EXPECT_EQ(HitAtCentre(), inner);
    auto* group = screen->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // Screen, Panel and Inner all let the pointer through, which leaves Back, the one image
    // outside the group.
    EXPECT_EQ(HitAtCentre(), player.world().FindByPath("Canvas/Back"));
    // An inner group cannot block again what an outer one lets through, unless it ignores it.
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitAtCentre(), player.world().FindByPath("Canvas/Back"));
    panelGroup->ignoreParentGroups = true;
    EXPECT_EQ(HitAtCentre(), inner);
}

}  // namespace
}  // namespace zef::engine
