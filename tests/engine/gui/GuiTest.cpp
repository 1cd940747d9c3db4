/*
 * Checks the immediate-mode GUI by running scripts whose OnGUI draws controls and then reading
 * Gui::Records(), the list of what the last pass drew. Player::Step runs a pass; a click, pointer
 * event or text queued before it is answered by the return values in that pass, which the scripts
 * store in their fields. The first test clicks controls by label through Gui::Click, and the
 * GuiInputTest ones send pointer and text input, aimed at positions taken from the records. Gui's
 * state is static, so each test resets it first.
 */
#include "engine/gui/Gui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/Input.h"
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
        // The old value goes in and the new one comes out, so the result has to be stored back or
        // the toggle would forget its state; the toolbar below works the same way.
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
    // Begin, end and Space calls are recorded too: area, vertical, button, toggle, toolbar, space,
    // password, then the two ends.
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0].control, GuiControl::BeginArea);
    EXPECT_EQ(records[0].text, "Debug");
    EXPECT_EQ(records[1].options.size(), 2u);
    EXPECT_EQ(records[2].control, GuiControl::Button);
    // Two groups are open around the button, the area and the vertical; the last record, the
    // area's end, is back at 0.
    EXPECT_EQ(records[2].depth, 2);
    EXPECT_EQ(records[5].pixels, 8);
    EXPECT_EQ(records[6].text, "******");  // a password field shows its mask
    EXPECT_EQ(records[8].depth, 0);
    EXPECT_FALSE(panel->pressed);

    // Clicks by label wait for the next pass. "Two" is the second toolbar entry, hence tab 1.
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

namespace {

// A debug window on a 200 x 200 screen, driven by the pointer.
class WindowPanel : public Behaviour {
  public:
    bool pressed = false, repeating = false, fast = false, hidden = false;
    int tab = 0, cell = 0;
    std::string name = "ab", notes = "x", secret = "pw";
    Vector2 scroll{0, 10};

    void OnGUI() override {
        GuiLayout::Window(7, {20, 30, 160, 300}, [this](int) {
            pressed = GuiLayout::Button("Go");
            GuiLayout::BeginHorizontal();
            repeating = GuiLayout::RepeatButton("More");
            fast = GuiLayout::Toggle(fast, "Fast");
            GuiLayout::EndHorizontal();
            tab = GuiLayout::Toolbar(tab, {"A", "B"});
            cell = GuiLayout::SelectionGrid(cell, {"1", "2", "3", "4"}, 2);
            name = GuiLayout::TextField(name);
            notes = GuiLayout::TextArea(notes);
            secret = GuiLayout::PasswordField(secret, U'*');
            scroll = GuiLayout::BeginScrollView(scroll, {GuiLayout::Height(30)});
            GuiLayout::Label("inside");
            hidden = GuiLayout::Button("Hidden");  // half below the view's 30 pixels
            GuiLayout::EndScrollView();
        }, "Tools");
    }
};

class GuiInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Gui::Reset();
        // PointerAt turns y around with the same height of 400; change both together.
        player.SetScreenSize(200, 400);
        panel = player.world().CreateGameObject("panel")->AddComponent<WindowPanel>();
        // One pass has to run before Find has records to search.
        player.Step(0.02);
    }
    // Gives the first record of that kind, so Button means "Go" and not "Hidden", which is drawn
    // later. Throwing makes a missing control fail the test instead of returning a reference to
    // nothing.
    const GuiRecord& Find(GuiControl control) {
        for (const GuiRecord& record : Gui::Records()) {
            if (record.control == control) return record;
        }
        throw std::logic_error("no such control");
    }
    // A point of a record's rectangle (from the top-left) as pointer input (from the bottom).
    Vector2 PointerAt(Rect rect, float fx = 0.5f, float fy = 0.5f) {
        // For the window {20, 30, 160, 300} with fx 0.5 and fy 0.95, x is 20 + 80 = 100 and y is
        // 400 - (30 + 285) = 85.
        return {rect.x + rect.width * fx, 400 - (rect.y + rect.height * fy)};
    }
    void Press(Vector2 at) { player.input().PushPointer({PointerInput::Kind::Down, at, 0}); }
    void Release(Vector2 at) { player.input().PushPointer({PointerInput::Kind::Up, at, 0}); }
    // Press and release are both queued before one Step, so a single pass sees the whole click.
    void Click(Rect rect, float fx = 0.5f, float fy = 0.5f) {
        Press(PointerAt(rect, fx, fy));
        Release(PointerAt(rect, fx, fy));
        player.Step(0.02);
    }

    Player player;
    WindowPanel* panel = nullptr;
};

TEST_F(GuiInputTest, AWindowsContentsAreLaidOutInsideItBelowItsTitle) {
    const Rect window = *Find(GuiControl::BeginWindow).rect;
    EXPECT_EQ(window, (Rect{20, 30, 160, 300}));
    const Rect go = *Find(GuiControl::Button).rect;
    EXPECT_EQ(go, (Rect{20 + kGuiMargin, 30 + kGuiTitleHeight, 160 - 2 * kGuiMargin, kGuiRowHeight}));
    const Rect more = *Find(GuiControl::RepeatButton).rect, fast = *Find(GuiControl::Toggle).rect;
    EXPECT_EQ(more.y, go.y + kGuiRowHeight + kGuiColumnGap) << "the row below the button";
    EXPECT_EQ(fast.x, more.x + more.width + kGuiRowGap) << "side by side in the row";
    EXPECT_EQ(fast.y, more.y);
    const Rect grid = *Find(GuiControl::SelectionGrid).rect;
    EXPECT_EQ(grid.height, 2 * kGuiRowHeight + kGuiColumnGap) << "two rows of two";
    EXPECT_GT(Find(GuiControl::TextArea).rect->height, 0);
    const Rect view = *Find(GuiControl::BeginScrollView).rect;
    EXPECT_EQ(view.height, 30);
    // Counted from the end, the last four records are the label, Hidden, the scroll view's end and
    // the window's end.
    const Rect inside = *Gui::Records()[Gui::Records().size() - 4].rect;  // the label in the view
    EXPECT_EQ(inside.y, view.y - 10) << "moved up by the scroll position";
    for (const GuiRecord& record : Gui::Records()) {
        // The label is left out because the scroll moved it above its view; records without a
        // rectangle have nothing to check.
        if (!record.rect || record.control == GuiControl::Label) continue;
        EXPECT_TRUE(record.rect->x >= window.x && record.rect->x + record.rect->width <= window.x + window.width &&
                    record.rect->y >= window.y && record.rect->y + record.rect->height <= window.y + window.height)
            << "control " << static_cast<int>(record.control) << " outside its window";
    }
}

TEST_F(GuiInputTest, ThePointerDrivesButtonsTogglesAndGrids) {
    Click(*Find(GuiControl::Button).rect);
    EXPECT_TRUE(panel->pressed) << "in the frame after its click";
    player.Step(0.02);
    EXPECT_FALSE(panel->pressed) << "once";

    Click(*Find(GuiControl::Toggle).rect);
    EXPECT_TRUE(panel->fast);
    Click(*Find(GuiControl::Toolbar).rect, 0.75f);
    EXPECT_EQ(panel->tab, 1);
    // A quarter across and three quarters down is column 0, row 1, so the cell is 1 * 2 + 0 = 2.
    Click(*Find(GuiControl::SelectionGrid).rect, 0.25f, 0.75f);
    EXPECT_EQ(panel->cell, 2) << "lower left of two by two";

    // Pressed on the button and released elsewhere: no click.
    Press(PointerAt(*Find(GuiControl::Button).rect));
    Release(PointerAt(*Find(GuiControl::BeginWindow).rect, 0.5f, 0.95f));
    player.Step(0.02);
    EXPECT_FALSE(panel->pressed);

    // What a scroll view holds answers only inside the view.
    const GuiRecord& hidden = Gui::Records()[Gui::Records().size() - 3];
    // Guards the index above: a control added after Hidden in WindowPanel would shift it.
    ASSERT_EQ(hidden.text, "Hidden");
    Click(*hidden.rect, 0.5f, 0.95f);  // its lower end, past the view's bottom
    EXPECT_FALSE(panel->hidden);
    Click(*hidden.rect, 0.5f, 0.2f);
    EXPECT_TRUE(panel->hidden) << "its part inside the view";

    // A repeat button answers in every frame it is held.
    Press(PointerAt(*Find(GuiControl::RepeatButton).rect));
    player.Step(0.02);
    EXPECT_TRUE(panel->repeating);
    player.Step(0.02);
    EXPECT_TRUE(panel->repeating);
    Release(PointerAt(*Find(GuiControl::BeginWindow).rect, 0.5f, 0.95f));
    player.Step(0.02);
    player.Step(0.02);
    EXPECT_FALSE(panel->repeating);
}

TEST_F(GuiInputTest, TheTextControlPressedLastTakesTheKeyboard) {
    // Text that arrives while no control has the keyboard is dropped, not saved: it does not turn
    // up once the field is clicked below.
    player.input().PushText("lost");  // nothing has the keyboard yet
    player.Step(0.02);
    EXPECT_EQ(panel->name, "ab");

    Click(*Find(GuiControl::TextField).rect);
    // Step by step: c makes "ab" into "abc", the backspace gives "ab", d gives "abd", the line
    // break is ignored and ü is added.
    player.input().PushText("c\bd\nü");
    player.Step(0.02);
    EXPECT_EQ(panel->name, "abdü") << "erased, typed; a field has one line";
    EXPECT_TRUE(Find(GuiControl::TextField).on);
    // In UTF-8 ü takes two bytes, so erasing a single byte would leave a broken character.
    player.input().PushText("\b");
    player.Step(0.02);
    EXPECT_EQ(panel->name, "abd") << "a whole character erased";

    Click(*Find(GuiControl::TextArea).rect);
    // Unlike the field, the area keeps the line break.
    player.input().PushText("\ny");
    player.Step(0.02);
    EXPECT_EQ(panel->notes, "x\ny");
    EXPECT_EQ(panel->name, "abd") << "the field gave the keyboard up";

    Click(*Find(GuiControl::PasswordField).rect);
    player.input().PushText("!");
    player.Step(0.02);
    EXPECT_EQ(panel->secret, "pw!");
    EXPECT_EQ(Find(GuiControl::PasswordField).text, "***") << "the record shows the mask only";
}

}  // namespace
