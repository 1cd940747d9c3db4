/*
 * Checks the object tree of a World without a Player, so no frames run and what is seen comes
 * straight from the calls. The fixture's tree has an inactive branch and two objects with the same
 * name, which lets the lookups by name, path and type show what they skip and which match wins.
 * Moves that would form a cycle, cross into another world or nest too deep are refused with an
 * exception. The last test follows positions and sizes through parent transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/RecordingComponent.h"
#include "engine/object/World.h"

namespace zef::engine {
namespace {

using test::Idle;
using test::Journal;
using test::Recorder;

class HierarchyTest : public ::testing::Test {
  protected:
    // ui/panel/button, ui/hidden (inactive)/label, and a second root "panel".
    void SetUp() override {
        ui = world.CreateGameObject("ui");
        panel = world.CreateGameObject("panel", ui);
        button = world.CreateGameObject("button", panel);
        hidden = world.CreateGameObject("hidden", ui);
        label = world.CreateGameObject("label", hidden);
        // label is not switched off itself; it is inactive through its parent.
        hidden->SetActive(false);
        // Comes after ui among the roots, so a search by name meets ui/panel first.
        otherPanel = world.CreateGameObject("panel");
    }

    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    // Plain pointers into objects that world owns; they have no value until SetUp has run.
    GameObject *ui, *panel, *button, *hidden, *label, *otherPanel;
};

TEST_F(HierarchyTest, FindByNameAndPath) {
    struct Case {
        const char* query;
        GameObject* expected;
        bool byPath;
    };
    // Find takes a bare name or a path, with or without a leading slash, and skips inactive
    // objects. FindByPath matches from the roots and includes them.
    const Case cases[] = {
        {"button", button, false},          {"panel", panel, false},  // depth-first from the first root
        {"ui/panel/button", button, false}, {"/ui/panel", panel, false},
        {"ui/panel/button", button, true},  {"ui/hidden/label", label, true},  // paths see inactive objects
        {"panel", otherPanel, true},                                           // a path starts at the roots
    };
    for (const Case& c : cases) {
        GameObject* found = c.byPath ? world.FindByPath(c.query) : world.Find(c.query);
        EXPECT_EQ(found, c.expected) << c.query;
    }
    // The first three exist but are inactive, the next four are empty or have an empty part
    // between or after slashes, and the last names no object.
    for (const char* missing :
         {"label", "ui/hidden/label", "hidden", "", "/", "ui//panel", "ui/panel/", "nope"}) {
        EXPECT_EQ(world.Find(missing), nullptr) << missing;
    }
    // button exists, but not as a root, and a path is not searched for deeper down.
    EXPECT_EQ(world.FindByPath("button"), nullptr);
    EXPECT_EQ(button->Path(), "ui/panel/button");
}

TEST_F(HierarchyTest, FindComponentsByType) {
    auto* onButton = button->AddComponent<Recorder>(journal, "b");
    auto* onLabel = label->AddComponent<Recorder>(journal, "l");
    auto* idle = ui->AddComponent<Idle>();

    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onButton);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{onButton}));
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{onButton, onLabel}));
    // Each of the three components is a Component, and the one on button wins although ui is
    // higher in the tree: the first added comes first, not the nearest to the root.
    EXPECT_EQ(world.FindObjectOfType<Component>(), onButton);
    EXPECT_EQ(ui->GetComponent<Idle>(), idle);
    EXPECT_EQ(ui->GetComponentInChildren<Recorder>(), onButton);
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(true), onLabel);
    // Counts the Idle on ui itself and the Recorder on button; passing true adds the one on the
    // inactive label.
    EXPECT_EQ(ui->GetComponentsInChildren<Component>().size(), 2u);
    EXPECT_EQ(ui->GetComponentsInChildren<Component>(true).size(), 3u);

    button->AddComponent<Recorder>(journal, "b2");
    EXPECT_EQ(button->GetComponents<Recorder>().size(), 2u);
    // Destroy leaves the callbacks for later, but the component drops out of lookups at once, so
    // just "b2" is counted.
    world.Destroy(onButton);
    EXPECT_EQ(button->GetComponents<Recorder>().size(), 1u);
}

TEST_F(HierarchyTest, ReparentingMovesOwnershipAndActivity) {
    button->AddComponent<Recorder>(journal, "b");
    button->SetParent(hidden);
    EXPECT_EQ(button->parent(), hidden);
    EXPECT_FALSE(button->activeInHierarchy());
    // Moving below an inactive parent disables the component, just as switching its object off
    // would.
    EXPECT_EQ(journal.back(), "b.OnDisable");

    // A null parent makes the object a root, placed last. With no inactive ancestor left it
    // becomes active again.
    button->SetParent(nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_EQ(world.RootObjects().back(), button);
    EXPECT_EQ(panel->children().size(), 0u);

    // label lies below ui, so this move would close a loop in the tree.
    EXPECT_THROW(ui->SetParent(label), std::invalid_argument);
    EXPECT_THROW(ui->SetParent(ui), std::invalid_argument);
    World other;
    EXPECT_THROW(ui->SetParent(other.CreateGameObject("foreign")), std::invalid_argument);
}

// The hierarchy is walked recursively (activity, drawing, destruction), so a runaway script
// that nests objects without end gets an error instead of overflowing the stack.
TEST_F(HierarchyTest, NestingStopsAtTheDepthLimit) {
    GameObject* deepest = ui;  // depth 1
    for (int depth = 2; depth <= World::kMaxHierarchyDepth; ++depth) deepest = world.CreateGameObject("n", deepest);
    // deepest now sits exactly at the limit, so a child of it would be one level too deep.
    EXPECT_THROW(world.CreateGameObject("tooDeep", deepest), std::invalid_argument);
    // button lies at depth 3 with nothing below it; panel at 2 with button below.
    EXPECT_THROW(otherPanel->SetParent(deepest), std::invalid_argument);
    // The check counts what the moved object brings along. With limit L, panel would land at L,
    // which is allowed, but its child button at L + 1.
    EXPECT_THROW(panel->SetParent(deepest->parent()), std::invalid_argument);
    // One level higher, panel lands at L - 1 and button exactly at L, so the move is accepted.
    panel->SetParent(deepest->parent()->parent());
    EXPECT_EQ(button->parent(), panel) << "a move within the limit takes the children along";
}

TEST_F(HierarchyTest, WorldPositionComposesParentRotationAndScale) {
    Transform& parentTransform = panel->transform();
    parentTransform.SetLocalPosition({10, 0, 0});
    parentTransform.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parentTransform.SetLocalScale({2, 2, 2});
    button->transform().SetLocalPosition({1, 0, 0});

    // The parent's scale applies first, then its rotation, then its position: (1, 0, 0) becomes
    // (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    const Vector3 world = button->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);

    // SetPosition takes a world position and has to undo the parent: (4, 4) less (10, 0) is (-6,
    // 4), turned back by 90 degrees (4, 6), halved (2, 3) as local position.
    button->transform().SetPosition({4, 4, 0});
    const Vector3 back = button->transform().position();
    EXPECT_NEAR(back.x, 4, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);
    EXPECT_NEAR(button->transform().lossyScale().x, 2, 1e-6);

    button->transform().SetLocalPosition({3, 0, 0});
    // Turning to a RectTransform must keep the local position that was set before.
    RectTransform& rect = button->AddRectTransform();
    EXPECT_EQ(button->rectTransform(), &rect);
    EXPECT_EQ(rect.localPosition(), (Vector3{3, 0, 0}));
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {-20, 0};
    // Anchors from 0 to 1 stretch the rect over the parent's 200 by 100, and sizeDelta is added to
    // that: 200 - 20 = 180 wide, 100 + 0 = 100 high. The origin lies at the centre, which gives
    // -90 and -50.
    EXPECT_EQ(rect.rect({200, 100}), (Rect{-90, -50, 180, 100}));
}

}  // namespace
}  // namespace zef::engine
