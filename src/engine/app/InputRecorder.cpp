/*
 * Builds an InputScript as the session runs: the constructor notes the screen, window and seed, a
 * frame-end hook adds one frame time per frame, and the input calls append events stamped with the
 * player's frame count. The player must outlive the recorder, whose destructor still calls it.
 */
#include "engine/app/InputRecorder.h"

#include "engine/app/Application.h"
#include "engine/app/SessionSeed.h"

namespace zef::engine {

InputRecorder::InputRecorder(Player& player) : mPlayer(player) {
    mScript.screen = std::pair{player.screen().width(), player.screen().height()};
    mScript.window = Application::hasWindow();
    mScript.randomSeed = SessionSeed();
    mHook = player.AddFrameEndHook([this] { mScript.frameTimes.push_back(mPlayer.time().unscaledDeltaTime); });
}

InputRecorder::~InputRecorder() {
    mPlayer.RemoveFrameEndHook(mHook);
}

// The returned reference is good only until the next event is added, which may move the vector's
// storage.
InputScriptEvent& InputRecorder::Add(InputScriptEvent::Kind kind) {
    InputScriptEvent& event = mScript.events.emplace_back();
    event.frame = mPlayer.time().frameCount;
    event.kind = kind;
    return event;
}

void InputRecorder::Pointer(const PointerInput& input) {
    // Indexed by PointerInput::Kind, so the entries must keep that enum's order: Move 0, Down 1,
    // Up 2.
    static constexpr InputScriptEvent::Kind kinds[] = {InputScriptEvent::Kind::Move, InputScriptEvent::Kind::Down,
                                                       InputScriptEvent::Kind::Up};
    InputScriptEvent& event = Add(kinds[static_cast<int>(input.kind)]);
    event.position = input.position;
    event.button = input.button;
}

void InputRecorder::BackKey() {
    InputScriptEvent& event = Add(InputScriptEvent::Kind::Key);
    event.keyCode = KeyCode::Escape;
    // A script's "key" event is seen on its own frame; a key pressed now is seen on the next.
    ++event.frame;
}

void InputRecorder::Paused(bool paused) {
    Add(paused ? InputScriptEvent::Kind::Pause : InputScriptEvent::Kind::Resume);
}

void InputRecorder::Resize(int width, int height) {
    InputScriptEvent& event = Add(InputScriptEvent::Kind::Resize);
    event.width = width;
    event.height = height;
}

}  // namespace zef::engine
