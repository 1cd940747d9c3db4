/*
 * Follows an input session from text to frames and back: ParseInputScript reads JSON into an
 * InputScript, WriteInputScript writes one out, and an InputScriptPlayer feeds the events into a
 * Player while it runs. Parsing sorts the events by frame and refuses faulty text with a message
 * that names the fault. The script player is built before the first frame, and hooks in the Player
 * collect what each frame saw.
 */
#include "engine/app/InputScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace zef::engine {
namespace {

// The file lists frames 3, 2 and 2, and the result has the click, the press and then the key.
TEST(InputScriptTest, ReadsEveryKindInFrameOrder) {
    const auto events = ParseInputScript(R"([
        {"frame": 3, "kind": "key", "key": "back"},
        {"frame": 2, "kind": "click", "target": "Canvas/Play"},
        {"frame": 2, "kind": "down", "position": [10, 20.5], "button": 1}])").events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputScriptEvent::Kind::Click);
    EXPECT_EQ(events[0].target, "Canvas/Play");
    EXPECT_EQ(events[1].kind, InputScriptEvent::Kind::Down);  // same frame: the file's order
    EXPECT_EQ(events[1].position->y, 20.5f);
    EXPECT_EQ(events[1].button, 1);
    // The script's "back" stands for the Escape key code.
    EXPECT_EQ(events[2].keyCode, KeyCode::Escape);
}

TEST(InputScriptTest, RefusesBadEventsNamingTheFault) {
    // Pairs of a script's text and a part of the expected message. A script is either a bare list
    // of events or an object that holds "events" beside session settings, so both shapes appear.
    // Frames are whole numbers from 1, which rules out 0 and 1.5. 1e999 is too large for a double
    // and already fails as JSON.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"{", "not JSON"},
        {R"({"frame": 1})", "a list of events"},
        {R"([{"frame": 1, "kind": "up", "position": [1e999, 0]}])", "not JSON"},
        {R"([3])", "event 0: not an object"},
        {R"([{"kind": "click", "position": [1, 2]}])", "\"frame\""},
        {R"([{"frame": 0, "kind": "click", "position": [1, 2]}])", "\"frame\""},
        {R"([{"frame": 1.5, "kind": "click", "position": [1, 2]}])", "\"frame\""},
        {R"([{"frame": 1, "kind": "tap", "position": [1, 2]}])", "unknown kind \"tap\""},
        {R"([{"frame": 1, "kind": "click"}])", "either \"position\" or \"target\""},
        {R"([{"frame": 1, "kind": "click", "position": [1, 2], "target": "a"}])", "either"},
        {R"([{"frame": 1, "kind": "click", "position": [1]}])", "[x, y]"},
        {R"([{"frame": 1, "kind": "click", "target": ""}])", "scene object path"},
        {R"([{"frame": 1, "kind": "up", "position": [1, 2], "button": 3}])", "\"button\""},
        {R"([{"frame": 1, "kind": "up", "target": "a", "button": "left"}])", "\"button\""},
        {R"([{"frame": 1, "kind": "key", "key": "home"}])", "\"key\" must be \"back\""},
        {R"([{"frame": 1, "kind": "resize", "size": [0, 10]}])", "\"size\" must be [width, height]"},
        {R"({"frameTimes": [0.1], "events": {}})", "an object with \"events\""},
        {R"({"frameTimes": [0.1, -1], "events": []})", "none below 0"},
        {R"({"screen": [640], "events": []})", "\"screen\""},
        {R"({"window": 1, "events": []})", "\"window\""},
        {R"({"randomSeed": -3, "events": []})", "\"randomSeed\""},
        {R"({"frameTime": [0.1], "events": []})", "unknown key \"frameTime\""},
        // Misspelt or repeated keys would silently change what the script plays.
        {R"([{"frame": 1, "kind": "click", "target": "a", "buton": 1}])", "event 0: unknown key \"buton\""},
        {R"([{"frame": 1, "kind": "key", "key": "back", "target": "a"}])", "unknown key \"target\""},
        {R"([{"frame": 1, "kind": "pause", "key": "back"}])", "unknown key \"key\""},
        {R"([{"frame": 1, "kind": "click", "target": "a", "frame": 9}])", "\"frame\" is given twice"},
    };
    // The text is added to each report, since many cases differ in a single member and the message
    // alone wouldn't tell them apart.
    for (const auto& [text, message] : cases) {
        try {
            ParseInputScript(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << text << " -> " << error.what();
        }
    }
}

TEST(InputScriptTest, PlaysPointerEventsAtTargetsAndTheBackKeyOnTheirFrames) {
    Player player;
    // Half of this size, (100, 50), is the point that the button's offset is added to.
    player.SetScreenSize(200, 100);
    GameObject* canvas = player.world().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = player.world().CreateGameObject("Button", canvas);
    button->AddRectTransform().anchoredPosition = {30, -10};
    player.world().CreateGameObject("EventSystem")->AddComponent<EventSystem>();

    // One event of each sort on a frame of its own: a key, a click at an object that exists and a
    // move at one that doesn't.
    InputScriptPlayer script(player, ParseInputScript(R"([
        {"frame": 1, "kind": "key", "key": "back"},
        {"frame": 2, "kind": "click", "target": "Canvas/Button"},
        {"frame": 3, "kind": "move", "target": "Canvas/Missing"}])"));
    std::vector<bool> backDown;
    std::vector<PointerInput> seen;
    // A key counts as just pressed during a single frame, so it has to be read inside each frame;
    // after the loop the press would be gone. The pointer input of all three frames is gathered in
    // one list.
    player.AddFrameHook([&] {
        backDown.push_back(Input::GetKeyDown(KeyCode::Escape));
        for (const PointerInput& input : player.input().TakePointerInput()) seen.push_back(input);
    });
    // This sink starts after the script player was built, so the message it catches must come from
    // a frame: a target is looked up when its event is played, not when the script is loaded.
    CaptureSink log;
    for (int frame = 0; frame < 3; ++frame) player.Step(0.016);

    EXPECT_EQ(backDown, (std::vector<bool>{true, false, false}));
    // Two inputs in three frames: the one click becomes a Down and an Up, and the move at the
    // missing object gives a log line but no input.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, PointerInput::Kind::Down);
    EXPECT_EQ(seen[1].kind, PointerInput::Kind::Up);
    EXPECT_EQ(seen[0].position.x, 130);  // the button's centre: the screen's centre moved by (30, -10)
    EXPECT_EQ(seen[0].position.y, 40);
    EXPECT_TRUE(log.Contains("no screen element at \"Canvas/Missing\""));
}

// A recording reads back as it was written, and its player gives the frames their recorded
// times, the session its screen and window, and resizes, pauses and resumes on their frames.
TEST(InputScriptTest, RecordingsRoundTripAndReplayTheirTimesScreenAndResizes) {
    InputScript recorded;
    recorded.screen = std::pair{300, 200};
    recorded.window = true;
    // Too large for a signed 64-bit integer and not exact as a double, so a seed that passed
    // through either would come back changed.
    recorded.randomSeed = 18446744073709551557ull;
    // 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3. Times written with too few digits
    // would read back different, and the replayed frames would differ from the recorded ones.
    recorded.frameTimes = {0.016666756, 0.1 + 0.2, 0.02};
    InputScriptEvent down;
    down.frame = 2;
    down.kind = InputScriptEvent::Kind::Down;
    // Both numbers are exact in binary, so equality is a fair check after the round trip.
    down.position = Vector2{12.25f, 199.5f};
    down.button = 1;
    InputScriptEvent resize;
    resize.frame = 3;
    resize.kind = InputScriptEvent::Kind::Resize;
    resize.width = 320;
    resize.height = 240;
    InputScriptEvent pause;
    pause.frame = 3;
    pause.kind = InputScriptEvent::Kind::Pause;
    InputScriptEvent resume = pause;
    resume.frame = 4;
    resume.kind = InputScriptEvent::Kind::Resume;
    // Resize and pause share frame 3, so the sort on reading must leave them in this order.
    recorded.events = {down, resize, pause, resume};

    const InputScript read = ParseInputScript(WriteInputScript(recorded));
    EXPECT_EQ(read.screen, recorded.screen);
    EXPECT_EQ(read.window, recorded.window);
    EXPECT_EQ(read.randomSeed, recorded.randomSeed);
    EXPECT_EQ(read.frameTimes, recorded.frameTimes);  // every bit of each time
    ASSERT_EQ(read.events.size(), 4u);
    EXPECT_EQ(read.events[0].position->x, 12.25f);
    EXPECT_EQ(read.events[0].button, 1);
    EXPECT_EQ(read.events[1].kind, InputScriptEvent::Kind::Resize);
    EXPECT_EQ(read.events[2].kind, InputScriptEvent::Kind::Pause);
    EXPECT_EQ(read.events[3].kind, InputScriptEvent::Kind::Resume);

    Player player;
    // One frame more than there are recorded times, to show what happens when they run out.
    player.SetFrameLimit(4);
    // Building the script player already sets the recorded screen: the width is 300 before a frame
    // has run.
    InputScriptPlayer script(player, read);
    EXPECT_EQ(player.screen().width(), 300);
    std::vector<double> times;
    std::vector<int> widths;
    std::vector<bool> paused;
    // Sampled at the end of the frame, when the events of that frame have taken effect.
    player.AddFrameEndHook([&] {
        times.push_back(player.time().unscaledDeltaTime);
        widths.push_back(player.screen().width());
        paused.push_back(player.paused());
    });
    player.Run();
    // The fourth frame has no recorded time and falls back to 1/60 s.
    EXPECT_EQ(times, (std::vector<double>{0.016666756, 0.1 + 0.2, 0.02, 1.0 / 60}));
    // The resize shows in its own frame, the third, and lasts.
    EXPECT_EQ(widths, (std::vector<int>{300, 300, 320, 320}));
    // The pause holds for frame 3 and ends with the resume on frame 4.
    EXPECT_EQ(paused, (std::vector<bool>{false, false, true, false}));
    // The script's window setting went into static application state, and these tests have no
    // fixture to clear it.
    Application::SetHasWindow(false);
}

}  // namespace
}  // namespace zef::engine
