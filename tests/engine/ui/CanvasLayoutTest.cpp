/*
 * Checks that a canvas lays out only what a change affects, and that this saves work without
 * changing the result. The tests change an element, rebuild the canvas and read how many elements
 * that rebuild laid out. The corners in the draw list are then compared with corners worked out
 * from scratch by a walk over the same hierarchy. The count belongs to the latest rebuild alone,
 * so it has to be read before the next one.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace zef::engine {
namespace {

// The canvas with "Back" and "Screen" under it, "Panel" in Screen and "Inner" in Panel: five
// elements, four of them images.
class CanvasLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player.SetScreenSize(100, 100);
        root = player.world().CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        AddImage("Back", root, {100, 100});
        screen = AddImage("Screen", root, {80, 80});
        panel = AddImage("Panel", screen, {60, 60});
        inner = AddImage("Inner", panel, {20, 20});
        // This first rebuild lays out all five elements, so the tests start from a settled canvas.
        // The first test reads its count before rebuilding again.
        canvas->Rebuild();
    }
    GameObject* AddImage(const std::string& name, GameObject* parent, Vector2 size) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        object->AddRectTransform().sizeDelta = size;
        object->AddComponent<Image>();
        return object;
    }
    // The corners of every image, laid out from scratch, in draw order.
    std::vector<std::array<Vector2, 4>> FreshCorners() {
        std::vector<std::array<Vector2, 4>> corners;
        // Visits a parent before its children and siblings in order, which is the draw order, so
        // the result can be compared with the draw list item by item. An inactive object ends the
        // walk for its whole subtree.
        const std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (!object.activeInHierarchy()) return;
            // The canvas object has no image and so no entry in the draw list; it is passed over,
            // but its children are still visited.
            if (&object != root) {
                // Anchors are applied on the way down, so a parent is already placed when the
                // corners of its children are taken.
                RectLayout::ApplyAnchors(*object.rectTransform());
                const auto world = RectLayout::WorldCorners(*object.rectTransform());
                corners.push_back({});
                for (std::size_t i = 0; i < 4; ++i) corners.back()[i] = {world[i].x, world[i].y};
            }
            for (const auto& child : object.children()) walk(*child);
        };
        walk(*root);
        return corners;
    }
    std::vector<std::array<Vector2, 4>> DrawnCorners() const {
        std::vector<std::array<Vector2, 4>> corners;
        for (const auto& item : canvas->drawList()) corners.push_back(item.corners);
        return corners;
    }

    Player player;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    GameObject* screen = nullptr;
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
};

TEST_F(CanvasLayoutTest, NothingIsLaidOutAgainUntilSomethingChanges) {
    EXPECT_EQ(canvas->laidOutCount(), 5u);
    const auto before = DrawnCorners();
    canvas->Rebuild();
    canvas->Rebuild();
    EXPECT_EQ(canvas->laidOutCount(), 0u);
    EXPECT_EQ(DrawnCorners(), before);
    inner->GetComponent<Image>()->color = Color{1, 0, 0, 1};  // drawn, not laid out
    canvas->Rebuild();
    EXPECT_EQ(canvas->laidOutCount(), 0u);
}

TEST_F(CanvasLayoutTest, AChangeLaysOutItsElementAndEverythingUnderItOnly) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::size_t laidOut;
    } cases[] = {
        {"a leaf's size", [&] { inner->rectTransform()->sizeDelta = {30, 10}; }, 1},
        {"a parent's position", [&] { panel->rectTransform()->anchoredPosition = {5, -5}; }, 2},
        {"a parent's anchors", [&] { panel->rectTransform()->anchorMax = {1, 1}; }, 2},
        {"a pivot", [&] { screen->rectTransform()->pivot = {0, 0}; }, 3},
        {"a scale", [&] { screen->transform().SetLocalScale({2, 2, 1}); }, 3},
        {"a position set by hand", [&] { inner->transform().SetLocalPosition({1, 2, 3}); }, 1},
        {"a raycast flag", [&] { inner->GetComponent<Image>()->raycastTarget = false; }, 1},
        {"the screen size", [&] { player.SetScreenSize(200, 50); }, 5},
    };
    for (const auto& c : cases) {
        c.change();
        canvas->Rebuild();
        EXPECT_EQ(canvas->laidOutCount(), c.laidOut) << c.name;
        EXPECT_EQ(DrawnCorners(), FreshCorners()) << c.name;
        canvas->Rebuild();
        EXPECT_EQ(canvas->laidOutCount(), 0u) << c.name << ", once laid out";
    }
    // Inner is drawn last, so it is the back of the list. Its flag was cleared by the raycast case
    // and must have reached the draw item.
    EXPECT_FALSE(canvas->drawList().back().raycastTarget);
}

TEST_F(CanvasLayoutTest, AGroupsValuesAreLayoutInputsAndHierarchyChangesLayOutEverything) {
    auto* group = screen->AddComponent<CanvasGroup>();
    canvas->Rebuild();
    EXPECT_EQ(canvas->laidOutCount(), 5u) << "a component came";
    group->alpha = 0.5f;
    canvas->Rebuild();
    // Screen carries the group, so Screen, Panel and Inner are laid out, but not Back or the
    // canvas.
    EXPECT_EQ(canvas->laidOutCount(), 3u);
    EXPECT_FLOAT_EQ(canvas->drawList().back().groupAlpha, 0.5f);
    group->blocksRaycasts = false;
    canvas->Rebuild();
    EXPECT_EQ(canvas->laidOutCount(), 3u);
    EXPECT_FALSE(canvas->drawList().back().raycastTarget);

    panel->SetActive(false);
    canvas->Rebuild();
    // A hierarchy change lays out all that is left: the canvas, Back and Screen, of which two are
    // images.
    EXPECT_EQ(canvas->laidOutCount(), 3u) << "Panel and Inner left";
    EXPECT_EQ(canvas->drawList().size(), 2u);
    AddImage("Late", root, {10, 10});
    canvas->Rebuild();
    EXPECT_EQ(canvas->drawList().size(), 3u);
    player.world().DestroyImmediate(screen);
    canvas->Rebuild();
    // Destroying Screen takes the inactive Panel and Inner with it, so Back and Late remain.
    EXPECT_EQ(canvas->drawList().size(), 2u);
    EXPECT_EQ(DrawnCorners(), FreshCorners());
}

}  // namespace
}  // namespace zef::engine
