// UserWidget, SlotMonoList and ZooMapTools.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "ui/SlotMonoList.h"
#include "ui/UiTestKit.h"
#include "ui/UserWidget.h"
#include "ui/ZooMapTools.h"

namespace zef {
namespace {

using engine::GameObject;

// Fixture for tests that change UserWidget's design size, which lives in static members and so
// outlasts the world of a single test.
class WidgetsTest : public testing::UiTest {
  protected:
    // The static sizes go back to their defaults before the base class destroys the world. Without
    // this, a later test would start with widgets adjusted to 12.36 x 7.4.
    void TearDown() override {
        UserWidget::AdjustDesginWidth = UserWidget::DesginWidth;
        UserWidget::AdjustDesginHeight = UserWidget::DesginHeight;
        UiTest::TearDown();
    }
};

// Works each side out from a screen wider than the design. MAX moves x by half the difference,
// (12.36 - 11.36) / 2 = 0.5, from 5 to 5.5, and MIN moves by the same half the other way. PERCENT
// scales the coordinate, 5 * 12.36 / 11.36, about 5.44, while MID and NONE leave it alone.
TEST_F(WidgetsTest, UserWidgetMovesOnceTowardsItsSide) {
    UserWidget::AdjustDesginWidth = 12.36f;
    UserWidget::AdjustDesginHeight = 7.4f;
    const struct {
        UserPivot x, y;
        float expectedX, expectedY;
    } cases[] = {
        {UserPivot::MAX, UserPivot::MIN, 5.5f, 1.5f},
        {UserPivot::PERCENT, UserPivot::NONE, 5 * 12.36f / 11.36f, 2},
        {UserPivot::MIN, UserPivot::MID, 4.5f, 2},
        {UserPivot::NONE, UserPivot::MAX, 5, 2.5f},
    };
    for (const auto& c : cases) {
        GameObject* object = player.world().CreateGameObject("Widget");
        // The position has to be set before Step, because Start computes the shift from it. z is 1
        // so that a change to it would show.
        object->transform().SetLocalPosition({5, 2, 1});
        auto* widget = object->AddComponent<UserWidget>();
        widget->x = c.x;
        widget->y = c.y;
        Step();  // Start adjusts
        // Start has already moved the widget, so this second call must do nothing. If it shifted
        // again, the MAX row would end at x = 6 instead of 5.5.
        widget->AdjustWidget();
        const engine::Vector3 at = object->transform().localPosition();
        EXPECT_NEAR(at.x, c.expectedX, 1e-5);
        EXPECT_NEAR(at.y, c.expectedY, 1e-5);
        EXPECT_EQ(at.z, 1);
    }
}

// The first four characters are cut from the placement's name, not from the argument. "slot_03"
// leaves "_03", which both "big_slot_03" and "x_03" have, while "slot_04" and the empty text do
// not.
TEST_F(WidgetsTest, IsContainsSlotDropsTheFirstFourCharactersOfThePlacementName) {
    auto* list = player.world().CreateGameObject("Slots")->AddComponent<SlotMonoList>();
    EXPECT_FALSE(list->isContainsSlot("big_slot_03"));  // an empty list
    // An entry with no placement comes first in the list, so the search has to pass over it and
    // still reach the slot behind it.
    auto noPlacement = std::make_shared<SlotMonoData>();
    auto slot = std::make_shared<SlotMonoData>();
    slot->slotPosTran.set(&player.world().CreateGameObject("slot_03")->transform());
    list->SlotMonoDataList = {noPlacement, slot};
    EXPECT_TRUE(list->isContainsSlot("big_slot_03"));
    EXPECT_TRUE(list->isContainsSlot("x_03"));
    EXPECT_FALSE(list->isContainsSlot("slot_04"));
    EXPECT_FALSE(list->isContainsSlot(""));
    auto shortName = std::make_shared<SlotMonoData>();
    shortName->slotPosTran.set(&player.world().CreateGameObject("abc")->transform());
    // Cutting four characters from "abc" leaves no text to look for. That must count as no match,
    // even though the argument equals the full name.
    list->SlotMonoDataList = {shortName};
    EXPECT_FALSE(list->isContainsSlot("abc"));  // nothing is left of a name shorter than four
}

// Without a placement the local position comes back unchanged. With one it is scaled and then
// moved: x = 10 + 2 * 1 = 12 for the image, and y = 20 + 2 * 1 = 22 for the camera.
TEST_F(WidgetsTest, SlotPositionsComeFromThePlacementsSpace) {
    SlotMonoData slot;
    slot.cosplayImgLocalPosition = {1, 0, 0};
    EXPECT_EQ(slot.ConverLocalToWold_CosplayImg(), (engine::Vector3{1, 0, 0}));
    GameObject* placement = player.world().CreateGameObject("slot_01");
    placement->transform().SetLocalPosition({10, 20, 0});
    placement->transform().SetLocalScale({2, 2, 2});
    slot.slotPosTran.set(&placement->transform());
    slot.cameraLocalPosition = {0, 1, 0};
    EXPECT_EQ(slot.ConverLocalToWold_CosplayImg(), (engine::Vector3{12, 20, 0}));
    EXPECT_EQ(slot.ConverLocalToWold_Camera(), (engine::Vector3{10, 22, 0}));
}

class DrawRectTest : public WidgetsTest {
  protected:
    // A sprite renderer of 4 x 2 units centred at (1, 2).
    engine::SpriteRenderer* AddSprite(GameObject* parent) {
        // At 100 pixels per unit the 400 x 200 sprite is 4 x 2 units. Its pivot is the middle, so
        // around (1, 2) the box starts at (-1, 1).
        GameObject* object = player.world().CreateGameObject("Sprite", parent);
        object->transform().SetLocalPosition({1, 2, 0});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(std::make_shared<engine::Sprite>("s", nullptr, engine::Rect{0, 0, 400, 200},
                                                             engine::Vector2{0.5f, 0.5f}));
        return renderer;
    }
    // A mesh renderer with a 0.2-unit square around (1, 2).
    GameObject* AddMesh(GameObject* parent) {
        GameObject* object = player.world().CreateGameObject("Mesh", parent);
        object->transform().SetLocalPosition({1, 2, 0});
        auto mesh = std::make_shared<engine::Mesh>();
        // Three corners are enough to span the square; no triangles are set, so the rectangle has
        // to come from the vertices.
        const engine::Vector3 corners[] = {{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0.1f, 0.1f, 0}};
        mesh->SetVertices(corners);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<engine::MeshRenderer>();
        return object;
    }
    // Compares with a tolerance, since sums such as 1 - 3.09f are not exact in floating point.
    static void ExpectRect(engine::Rect rect, engine::Rect expected) {
        EXPECT_NEAR(rect.x, expected.x, 1e-5);
        EXPECT_NEAR(rect.y, expected.y, 1e-5);
        EXPECT_NEAR(rect.width, expected.width, 1e-5);
        EXPECT_NEAR(rect.height, expected.height, 1e-5);
    }
};

// A mesh of 0.2 units is widened to 6.18, or 3.09 to each side of (1, 2). That square runs from
// (-2.09, -1.09) to (4.09, 5.09) and already encloses the sprite's box, so the union equals the
// square.
TEST_F(DrawRectTest, SpritesGiveTheirBoxAndEachMeshGrowsItToTheMinimumSquare) {
    GameObject* root = player.world().CreateGameObject("Map");
    ExpectRect(ZooMapTools::GetDrawRect(root), {0, 0, 0, 0});
    AddSprite(root)->gameObject()->SetActive(false);  // inactive sprites count
    ExpectRect(ZooMapTools::GetDrawRect(root), {-1, 1, 4, 2});
    GameObject* mesh = AddMesh(root);
    ExpectRect(ZooMapTools::GetDrawRect(root), {1 - 3.09f, 2 - 3.09f, 6.18f, 6.18f});
    mesh->SetActive(false);  // inactive meshes do not
    ExpectRect(ZooMapTools::GetDrawRect(root), {-1, 1, 4, 2});
}

// With no sprite to start from, the result is the mesh's widened square alone, the same rectangle
// as in the mixed case.
TEST_F(DrawRectTest, MeshesAloneStartFromTheFirstMesh) {
    GameObject* root = player.world().CreateGameObject("Map");
    AddMesh(root);
    ExpectRect(ZooMapTools::GetDrawRect(root), {1 - 3.09f, 2 - 3.09f, 6.18f, 6.18f});
}

}  // namespace
}  // namespace zef
