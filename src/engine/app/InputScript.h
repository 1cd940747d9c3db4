#pragma once
// Synthetic input for content authors and tests: a JSON list of pointer events and key
// presses, each on a numbered frame (the first frame is 1), played into a player as if a
// window had sent them:
//   [ { "frame": 5,  "kind": "click", "target": "Canvas/Title/Play" },
//     { "frame": 8,  "kind": "down",  "position": [320, 568] },
//     { "frame": 9,  "kind": "move",  "position": [340, 568] },
//     { "frame": 10, "kind": "up",    "position": [340, 568], "button": 0 },
//     { "frame": 12, "kind": "key",   "key": "back" } ]
// kind: "down", "up", "move", or "click" (a down and an up at the same point in one frame);
// "key" presses a key for that frame and lets it go on the next ("back" is the only key);
// "resize" changes the screen to "size": [width, height] at the start of that frame;
// "pause" and "resume" pause and resume the app there (a window sends them when it is
// minimised or loses the focus, and when it is restored or gets the focus back).
// A pointer event aims at "position" (screen pixels, origin at the bottom-left) or at the
// centre of the screen element at the scene object path "target", found when its frame
// comes; one that names neither, or both, is refused. "button": 0 primary (default),
// 1 secondary, 2 middle.
//
// A recording (`zefhost run --window --record FILE`) is an object that also carries what a
// replay needs to reach the same end: the time of every frame and the screen and window the
// session started with. Each member but "events" is optional:
//   { "screen": [640, 1136], "window": true, "randomSeed": 1234567,   // engine/app/SessionSeed.h
//     "frameTimes": [0.0166, 0.0171, ...],       // seconds, frame 1 first
//     "events": [ ...events as above... ] }
// Frames beyond the list of frame times take the player's own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/Geometry.h"

namespace zef::engine {

struct InputScriptEvent {
    enum class Kind { Down, Up, Move, Click, Key, Resize, Pause, Resume };
    std::int64_t frame = 1;
    Kind kind = Kind::Click;
    std::optional<Vector2> position;
    std::string target;  // scene object path, when no position is given
    int button = 0;
    int keyCode = 0;
    int width = 0, height = 0;  // of a resize
};

struct InputScript {
    std::vector<InputScriptEvent> events;  // in frame order
    std::vector<double> frameTimes;
    std::optional<std::pair<int, int>> screen;
    std::optional<bool> window;
    std::optional<std::uint64_t> randomSeed;
};

// Reads an input script (a list of events, or a recording); throws std::runtime_error naming
// the event and member at fault.
InputScript ParseInputScript(std::string_view json);
// The recording form of `script`, which ParseInputScript reads back as it is.
std::string WriteInputScript(const InputScript& script);

// Plays a script into a player through a frame hook, for as long as both live. A target
// that is missing or not a screen element when its frame comes is logged as an error and
// the event is dropped.
class InputScriptPlayer {
  public:
    // The script's frame times, screen and window (when it has them) are the player's from now.
    InputScriptPlayer(Player& player, InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  private:
    void OnFrame();
    void PressKeysOf(std::int64_t frame);
    void Send(const InputScriptEvent& event);

    Player& mPlayer;
    std::vector<InputScriptEvent> mEvents;
    std::vector<int> mHeldKeys;
    Player::FrameHookId mHook;
};

}  // namespace zef::engine
