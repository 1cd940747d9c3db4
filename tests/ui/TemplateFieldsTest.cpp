// Screen components built from scene object templates, their fields set by name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/text/RegexLinkLabel.h"
#include "engine/ui/Image.h"
#include "lua/templates/TemplateInstantiator.h"
#include "support/TempDir.h"
#include "ui/AniButton.h"
#include "ui/GradientEffect.h"
#include "ui/ScreenData.h"
#include "ui/UiTestKit.h"
#include "ui/UserWidget.h"
#include "ui/ZooMapTools.h"

namespace zef {
namespace {

// The tests go through the same steps as a real layout: JSON text becomes a template node, and the
// node becomes live components under the screen. What they check is therefore the field names and
// value formats that a layout may use.
class TemplateFieldsTest : public testing::UiTest {
  protected:
    // A field value of the wrong form makes this throw std::invalid_argument. A reference that
    // cannot be resolved may only be logged, so a test of those has to look at the log after the
    // call.
    engine::GameObject* Build(const std::string& json) {
        return lua::Instantiate(engine::SceneObjectTemplate("test", engine::ParseTemplateNode(json)), screen);
    }
};

TEST_F(TemplateFieldsTest, ColoursVectorsAndEnumerationsComeFromLists) {
    // The two kinds of colour differ in scale. The gradient takes whole numbers from 0 to 255,
    // while Linkcolor takes parts of 1, so its [1, 0, 0, 1] shows up as 255, 0, 0, 255 on the
    // label's characters.
    engine::GameObject* root = Build(R"({"name": "Panel", "rect": {"sizeDelta": [400, 40]}, "components": [
        {"type": "GradientEffect", "fields": {"topColor": [255, 0, 0, 255], "bottomColor": [0, 0, 255, 128]}},
        {"type": "ZooMapItemComp", "fields": {"previewOffset": [1, 2.5, -3], "previewScale": 2}},
        {"type": "UserWidget", "fields": {"x": 2, "y": 4}},
        {"type": "RegexLinkLabel", "fields": {"fontSize": 20, "text": "<a href=terms>Terms</a>"}},
        {"type": "RegexLinkPress", "fields": {"Linkcolor": [1, 0, 0, 1]}}]})");
    const auto* gradient = root->GetComponent<GradientEffect>();
    EXPECT_EQ(gradient->topColor, (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(gradient->bottomColor, (engine::Color32{0, 0, 255, 128}));
    EXPECT_EQ(root->GetComponent<ZooMapItemComp>()->previewOffset, (engine::Vector3{1, 2.5f, -3}));
    // Enumerations are given by number: 2 stands for MAX and 4 for PERCENT. Renumbering UserPivot
    // would change the meaning of layouts that hold such numbers.
    EXPECT_EQ(root->GetComponent<UserWidget>()->x, UserPivot::MAX);
    EXPECT_EQ(root->GetComponent<UserWidget>()->y, UserPivot::PERCENT);
    // The links took the template's colour when the press component woke.
    EXPECT_EQ(root->GetComponent<engine::RegexLinkLabel>()->characters().front().color,
              (engine::Color32{255, 0, 0, 255}));
}

TEST_F(TemplateFieldsTest, AButtonLaidOutNotInteractableLooksDisabled) {
    engine::GameObject* root = Build(R"({"name": "Off", "rect": {"sizeDelta": [100, 40]}, "components": [
        {"type": "Image"}, {"type": "AniButton", "fields": {"interactable": false}}]})");
    // The button needs a frame to bring its state and its image in line with the interactable flag
    // that the layout set. No call to a setter from outside is involved.
    player.Step(1.0 / 60);
    EXPECT_EQ(root->GetComponent<AniButton>()->currentSelectionState(), engine::Selectable::SelectionState::Disabled);
    EXPECT_EQ(root->GetComponent<engine::Image>()->color, engine::Selectable::ColorBlock{}.disabledColor);
}

// Each row breaks one rule: a value above 255, a fraction, a list that is too short, something
// that is no list, and an entry that is no number. The message must name the field, the property
// and the component, so that the author of a layout can find the spot.
TEST_F(TemplateFieldsTest, BadListsAreRefusedNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([300, 0, 0, 255])", "a whole number from 0 to 255 expected"},
        {R"([0.5, 0, 0, 255])", "a whole number"},
        {R"([0, 0, 255])", "a list of 4 numbers expected"},
        {R"("red")", "a list of 4 numbers expected"},
        {R"([0, 0, "x", 255])", "a number expected"},
    };
    for (const auto& [value, message] : cases) {
        // The value is pasted into the JSON as it stands, so the quotes in the "red" row belong to
        // the value and make it a JSON string.
        const std::string json =
            std::string(R"({"name": "Bad", "components": [{"type": "GradientEffect", "fields":
            {"topColor": )") +
            value + "}}]}";
        try {
            // Reaching the line after this call means the bad value was accepted.
            Build(json);
            ADD_FAILURE() << value;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(
                std::string(error.what())
                    .find("field topColor: property 'topColor' of GradientEffect: " + std::string(message)),
                std::string::npos)
                << error.what();
        }
    }
}

// The screen data holders: values by name, references by path, resolved once the layout is built.
TEST_F(TemplateFieldsTest, ScreenDataHoldersTakeTheirFieldsAndReferences) {
    // A label reference has the form Key=path and a collider reference the form path:Component.
    // Paths start at the component's own object, and a slash leads down to a child, as in
    // Panel/Score. The components are listed before the children they point to, which works
    // because references are resolved after the whole tree exists.
    engine::GameObject* root = Build(R"({"name": "Screen", "components": [
        {"type": "FloorBoardRoot", "fields": {"itemSize": [0.5, 0.25], "mapSize": [8, 6], "orderLayer": -3,
                                              "item_name": "tile_{0}"}},
        {"type": "UILanguage", "fields": {"TextListPaths": ["title=Title", "score=Panel/Score"]}},
        {"type": "PreserveStripedCode", "fields": {"circleCollider2DPath": "Ring:SphereCollider",
                                                   "edgeCollider2DPath": "Panel:BoxCollider"}}],
        "children": [{"name": "Title", "components": [{"type": "TextLabel"}]},
                     {"name": "Ring", "components": [{"type": "SphereCollider"}]},
                     {"name": "Panel", "components": [{"type": "BoxCollider"}],
                      "children": [{"name": "Score", "components": [{"type": "TextLabel"}]}]}]})");
    const auto* board = root->GetComponent<FloorBoardRoot>();
    EXPECT_EQ(board->itemSize, (engine::Vector2{0.5f, 0.25f}));
    EXPECT_EQ(board->mapSize, (engine::Vector2{8, 6}));
    EXPECT_EQ(board->orderLayer, -3);
    // The placeholder is stored as plain text; setting the field does not fill it in.
    EXPECT_EQ(board->item_name, "tile_{0}");
    // No sprite name was given, which is allowed and leaves the sprite null.
    EXPECT_EQ(board->sprite, nullptr);
    const auto& labels = root->GetComponent<UILanguage>()->TextList;
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].Key, "title");
    // The holder keeps a weak reference to the label, so it has to be locked before use and does
    // not keep the label alive.
    EXPECT_EQ(labels[0].Text.lock().get(), root->FindChild("Title")->GetComponent<engine::TextLabel>());
    EXPECT_EQ(labels[1].Key, "score");
    EXPECT_EQ(labels[1].Text.lock()->gameObject()->name(), "Score");
    // The collider fields accept the kinds named in the layout, here a sphere and a box, whatever
    // the field names suggest.
    const auto* preserve = root->GetComponent<PreserveStripedCode>();
    EXPECT_EQ(preserve->circleCollider2D.lock()->gameObject()->name(), "Ring");
    EXPECT_EQ(preserve->edgeCollider2D.lock()->gameObject()->name(), "Panel");
    // Resolving a reference can fail without an exception reaching the caller, so a clean log is
    // part of the result.
    EXPECT_FALSE(log.Contains("Exception"));
}

TEST_F(TemplateFieldsTest, ATileBoardTakesItsSpriteByAssetName) {
    zef::test::TempDir assets;
    // The sheet is 3 by 2 pixels, so the rectangle below, 2 wide and 1 high starting at x = 1,
    // just fits into it. The sprite file names its texture without the .png ending.
    assets.Write("tiles/sheet.png", zef::test::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) /
                                                        "tests/engine/assets/data/rgba_3x2.png"));
    assets.Write("tiles/grass.sprite.json", R"({"texture": "tiles/sheet", "rect": [1, 0, 2, 1]})");
    // The root must be set before Build, because the sprite is looked up by name while the layout
    // is being built.
    engine::Resources::SetRoot(assets.path());
    engine::GameObject* root = Build(R"({"name": "Board", "components": [
        {"type": "FloorBoardRoot", "fields": {"spriteName": "tiles/grass"}}]})");
    // The resources root is shared by the whole program and the folder goes away with this test,
    // so it is reset here. That comes before the ASSERT, which leaves the test at once when it
    // fails. The sprite stays usable since the board already holds it.
    engine::Resources::SetRoot({});
    const auto& sprite = root->GetComponent<FloorBoardRoot>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), (engine::Rect{1, 0, 2, 1}));
}

// A data holder and an animator laid out with the same controller asset, in a resources folder.
TEST_F(TemplateFieldsTest, LayoutsNameAnimatorControllersByAssetName) {
    zef::test::TempDir assets;
    assets.Write("anim/idle.anim.json", R"({"length": 0.5, "loop": true})");
    // The controller names its clip by the path from the resources root, so both files have to
    // exist before the controller is loaded.
    assets.Write("anim/spin.controller.json", R"({"states": [{"name": "Idle", "clip": "anim/idle.anim.json"}],
        "transitions": [{"trigger": "Stop", "to": "Idle"}]})");
    engine::Resources::SetRoot(assets.path());
    engine::GameObject* root = Build(R"({"name": "Keep", "components": [
        {"type": "PreserveStripedCode", "fields": {"animatorControllerName": "anim/spin.controller.json"}},
        {"type": "Animator", "fields": {"runtimeAnimatorControllerName": "anim/spin.controller.json"}}]})");
    // An Animator refuses an unknown controller by throwing during Build. PreserveStripedCode only
    // logs the same mistake, as a later test shows.
    try {
        Build(R"({"name": "Bad", "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorControllerName": "anim/none.controller.json"}}]})");
        ADD_FAILURE() << "an unknown controller was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("field runtimeAnimatorControllerName"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("no animator controller named 'anim/none.controller.json'"),
                  std::string::npos)
            << error.what();
    }
    // This resets the shared root before the first ASSERT below can end the test early.
    engine::Resources::SetRoot({});
    const auto& controller = root->GetComponent<PreserveStripedCode>()->animatorController;
    ASSERT_NE(controller, nullptr);
    // The controller's name is its file name without the folder and without ".controller.json".
    EXPECT_EQ(controller->name, "spin");
    ASSERT_EQ(controller->states.size(), 1u);
    // The loop flag comes from the clip file, so this shows that the clip itself was loaded and
    // not just its name.
    EXPECT_TRUE(controller->states[0].clip->loop);
    EXPECT_EQ(controller->transitions.size(), 1u);
    const auto* animator = root->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->runtimeAnimatorController()->name, "spin");
    // No trigger was set, so the animator is in the state it starts with, the only one in the
    // controller.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(log.Contains("Exception"));
}

// A bad reference does not stop the layout from being built; it leaves a message that names the
// reference. A dot stands for the component's own object. So "title=." does find an object, but
// one without a TextLabel, while "." for a collider lacks the component name after the colon.
TEST_F(TemplateFieldsTest, BadScreenDataReferencesAreLoggedNamingThem) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "UILanguage", "fields": {"TextListPaths": ["title"]}})", "UILanguage: \"title\" is not Key=path"},
        {R"({"type": "UILanguage", "fields": {"TextListPaths": ["title=Missing"]}})",
         "no scene object at 'Missing' under 'Bad'"},
        {R"({"type": "UILanguage", "fields": {"TextListPaths": ["title=."]}})", "no TextLabel on '.' under 'Bad'"},
        {R"({"type": "PreserveStripedCode", "fields": {"edgeCollider2DPath": "."}})",
         "edgeCollider2D \".\" names no component"},
        {R"({"type": "FloorBoardRoot", "fields": {"spriteName": "nothing"}})", "no sprite named 'nothing'"},
        {R"({"type": "PreserveStripedCode", "fields": {"animatorControllerName": "nothing.controller.json"}})",
         "PreserveStripedCode: no animator controller named 'nothing.controller.json'"},
    };
    for (const auto& [component, message] : cases) {
        // Clearing the log for each case keeps a message from an earlier row from passing as the
        // one expected here.
        log.Clear();
        Build(std::string(R"({"name": "Bad", "components": [)") + component + "]}");
        EXPECT_TRUE(log.Contains(message)) << component;
    }
    // A value of the wrong type is a different matter from a reference that leads nowhere: it
    // cannot be stored in the field at all, so Build throws.
    try {
        Build(R"({"name": "Bad", "components": [{"type": "FloorBoardRoot", "fields": {"orderLayer": "top"}}]})");
        ADD_FAILURE() << "a text orderLayer was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("field orderLayer"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zef
