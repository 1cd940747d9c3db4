#include "engine/gui/Gui.h"

#include <gtest/gtest.h>

#include "engine/loop/Player.h"

using namespace zef::engine;

namespace {

// Draws a small debug window from OnGUI, as a panel script would.
class Panel : public Behaviour {
  public:
    bool pressed = false;
    bool toggled = false;
    int tab = 0;

    void OnGUI() override {
        GuiLayout::BeginArea({10, 20, 300, 400}, "Debug");
        GuiLayout::BeginVertical({GuiLayout::Width(200), GuiLayout::ExpandHeight(true)});
        pressed = GuiLayout::Button("Deal");
        toggled = GuiLayout::Toggle(toggled, "Fast");
        tab = GuiLayout::Toolbar(tab, {"One", "Two"});
        GuiLayout::Space(8);
        GuiLayout::PasswordField("secret", U'*');
        GuiLayout::EndVertical();
        GuiLayout::EndArea();
    }
};

TEST(GuiTest, APassRecordsWhatItDrewWithDepthAndOptions) {
    Gui::Reset();
    Player player;
    auto* panel = player.world().CreateGameObject("panel")->AddComponent<Panel>();
    player.Step(0.02);
    const auto& records = Gui::Records();
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0].control, GuiControl::BeginArea);
    EXPECT_EQ(records[0].text, "Debug");
    EXPECT_EQ(records[1].options.size(), 2u);
    EXPECT_EQ(records[2].control, GuiControl::Button);
    EXPECT_EQ(records[2].depth, 2);
    EXPECT_EQ(records[5].pixels, 8);
    EXPECT_EQ(records[6].text, "******");  // a password field shows its mask
    EXPECT_EQ(records[8].depth, 0);
    EXPECT_FALSE(panel->pressed);

    Gui::Click("Deal");
    Gui::Click("Fast");
    Gui::Click("Two");
    player.Step(0.02);
    EXPECT_EQ(Gui::Records().size(), 9u);  // the new pass replaced the old one
    EXPECT_TRUE(panel->pressed);
    EXPECT_TRUE(panel->toggled);
    EXPECT_EQ(panel->tab, 1);
    player.Step(0.02);
    EXPECT_FALSE(panel->pressed);  // a click is taken once
    EXPECT_TRUE(panel->toggled);
}

}  // namespace
