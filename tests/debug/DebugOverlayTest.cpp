/*
 * Checks the debug overlay's numbers without a real screen: a Player is given a screen size and
 * stepped by hand, and the results are read from the component's fields and from the text recorded
 * by the GUI. The notch helpers are static and take their screen size from the same setup, so
 * SetScreenSize has to come before they are called.
 */
#include <gtest/gtest.h>

#include "debug/DebugShowFPS.h"
#include "engine/gui/Gui.h"
#include "engine/loop/Player.h"

namespace zef {
namespace {

using namespace zef::engine;

TEST(DebugShowFPSTest, FontSizeGrowsWithWholeMultiplesOfTheReferenceScreen) {
    struct Case {
        int width, height, size;
    };
    // The sizes equal 40 times the larger of width / 640 and height / 1136, both in whole numbers.
    // 1400 x 1000 gives 2 and 0, so 80; 639 x 1135 gives 0 for both.
    for (const Case& c : {Case{1080, 2340, 80}, Case{640, 1136, 40}, Case{639, 1135, 0}, Case{320, 480, 0},
                          Case{1400, 1000, 80}, Case{2560, 1440, 160}}) {
        EXPECT_EQ(DebugShowFPS::FontSizeFor(c.width, c.height), c.size) << c.width << " x " << c.height;
    }
}

TEST(DebugShowFPSTest, TheSmoothedTimeStartsAtZeroAndGainsATenthPerFrame) {
    Player player;
    player.SetScreenSize(1080, 2340);
    auto* fps = player.world().CreateGameObject("fps")->AddComponent<DebugShowFPS>();
    EXPECT_EQ(fps->deltaTime, 0);
    player.Step(0.02);
    EXPECT_FLOAT_EQ(fps->deltaTime, 0.002f);
    EXPECT_EQ(fps->labelStyle.fontSize, 80);
    EXPECT_EQ(fps->labelStyle.textColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_FALSE(fps->labelStyle.hasBackground);
    EXPECT_FLOAT_EQ(fps->m_Rect.x, 0.618f * 1080);
    ASSERT_FALSE(Gui::Records().empty());
    // 1 / 0.002f is a hair below 500: the whole part, far above the real 50.
    EXPECT_EQ(Gui::Records().back().text, "FPS 499");
    player.Step(0.02);
    // The second frame moves a tenth of the remaining gap: 0.002 + 0.018 * 0.1 = 0.0038.
    EXPECT_FLOAT_EQ(fps->deltaTime, 0.002f + (0.02f - 0.002f) * 0.1f);
    // A time of zero has no finite rate, and the label shows the largest 32-bit integer.
    EXPECT_EQ(DebugShowFPS::LabelFor(0), "FPS 2147483647");
}

TEST(DebugNotchScreenUtilsTest, FixedSizesAndASafeAreaScaledToTheScreen) {
    Player player;
    player.SetScreenSize(640, 1136);
    EXPECT_EQ(DebugNotchScreenUtils::SimulateNotchScreenStyle(), 0);
    // Setting a style has no effect on the value read back, which stays 0.
    DebugNotchScreenUtils::SetSimulateNotchScreenStyle(3);
    EXPECT_EQ(DebugNotchScreenUtils::SimulateNotchScreenStyle(), 0);
    EXPECT_EQ(DebugNotchScreenUtils::GetTopNotchSize(), (Vector2{300, 70}));
    EXPECT_EQ(DebugNotchScreenUtils::GetHomeBarSize(), (Vector2{200, 20}));
    const Rect safe = DebugNotchScreenUtils::GetSafeArea();
    // 1046 is 1136 less the 70 of the notch and the 20 of the home bar. The lower edge is then
    // about 18.4, and the height is the rest of the 1046.
    EXPECT_NEAR(safe.y, 1046.0f * 20 / 1136, 1e-3);  // 20 of 1136 pixels, on 1046 of them
    EXPECT_NEAR(safe.height, 1046 - 1046.0f * 20 / 1136, 1e-3);
    EXPECT_EQ(safe.width, 640);
}

}  // namespace
}  // namespace zef
