/*
 * Turns input script JSON into checked events, writes scripts back as JSON, and plays them into a
 * player frame by frame. ParseInputScript takes either form of document and passes each event
 * through ReadEvent, so a bad member throws before anything is played. InputScriptPlayer then
 * works through a frame hook: OnFrame lets go the keys of the last call, applies this frame's
 * events, and presses the keys due on the next frame. Pointer events are aimed only when their
 * frame comes, since a target's place depends on the scene at that moment.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/SessionSeed.h"
#include "engine/json/JsonText.h"
#include "engine/log/EngineLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"

namespace zef::engine {
namespace {

using Json = nlohmann::json;
using Kind = InputScriptEvent::Kind;

// The index counts from 0 in the file's order, so the first event of the list is event 0.
[[noreturn]] void Refuse(std::size_t index, const std::string& what) {
    throw std::runtime_error("input script: event " + std::to_string(index) + ": " + what);
}

Kind ReadKind(const Json& event, std::size_t index) {
    static const std::map<std::string, Kind> kinds = {{"down", Kind::Down},
                                                      {"up", Kind::Up},
                                                      {"move", Kind::Move},
                                                      {"click", Kind::Click},
                                                      {"key", Kind::Key},
                                                      {"resize", Kind::Resize},
                                                      {"pause", Kind::Pause},
                                                      {"resume", Kind::Resume}};
    const auto kind = event.find("kind");
    if (kind == event.end() || !kind->is_string()) Refuse(index, "\"kind\" must be a text");
    const auto found = kinds.find(kind->get<std::string>());
    if (found == kinds.end()) Refuse(index, "unknown kind \"" + kind->get<std::string>() + "\"");
    return found->second;
}

void ReadAim(const Json& event, std::size_t index, InputScriptEvent& out) {
    const auto position = event.find("position");
    const auto target = event.find("target");
    // The two sides are equal when the members are both absent or both present, so exactly one of
    // them gets past this test.
    if ((position == event.end()) == (target == event.end())) {
        Refuse(index, "a pointer event names either \"position\" or \"target\"");
    }
    if (target != event.end()) {
        if (!target->is_string() || target->get<std::string>().empty()) {
            Refuse(index, "\"target\" must be a scene object path");
        }
        out.target = target->get<std::string>();
        return;
    }
    if (!position->is_array() || position->size() != 2 || !(*position)[0].is_number() ||
        !(*position)[1].is_number()) {
        Refuse(index, "\"position\" must be [x, y]");
    }
    out.position = Vector2{(*position)[0].get<float>(), (*position)[1].get<float>()};
}

// [width, height] of whole numbers from 1 at `key`; nothing when absent or of another shape.
std::optional<std::pair<int, int>> ReadScreenSize(const Json& object, const char* key) {
    const auto size = object.find(key);
    if (size == object.end() || !size->is_array() || size->size() != 2) return std::nullopt;
    for (const Json& side : *size) {
        // The upper bound keeps the later get<int> from overflowing. [640, 1136] passes, while [0,
        // 600] and [640.0, 1136] do not, as 640.0 is held as a floating-point number.
        if (!side.is_number_integer() || side.get<std::int64_t>() < 1 || side.get<std::int64_t>() > 65535) {
            return std::nullopt;
        }
    }
    return std::pair{(*size)[0].get<int>(), (*size)[1].get<int>()};
}

// Every key of the event must be one its kind reads: a misspelt one would be dropped unseen.
void AllowOnly(const Json& event, std::size_t index, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : event.items()) {
        // "frame" and "kind" belong to every event, so callers list just the keys particular to
        // the kind.
        if (key != "frame" && key != "kind" && std::ranges::find(keys, key) == keys.end()) {
            Refuse(index, "unknown key \"" + key + "\"");
        }
    }
}

InputScriptEvent ReadEvent(const Json& event, std::size_t index) {
    if (!event.is_object()) Refuse(index, "not an object");
    InputScriptEvent out;
    const auto frame = event.find("frame");
    if (frame == event.end() || !frame->is_number_integer() || frame->get<std::int64_t>() < 1) {
        Refuse(index, "\"frame\" must be a whole number from 1");
    }
    out.frame = frame->get<std::int64_t>();
    out.kind = ReadKind(event, index);
    if (out.kind == Kind::Pause || out.kind == Kind::Resume) {
        AllowOnly(event, index, {});
        return out;
    }
    if (out.kind == Kind::Resize) {
        AllowOnly(event, index, {"size"});
        const auto size = ReadScreenSize(event, "size");
        if (!size) Refuse(index, "\"size\" must be [width, height], whole numbers from 1");
        std::tie(out.width, out.height) = *size;
        return out;
    }
    if (out.kind == Kind::Key) {
        AllowOnly(event, index, {"key"});
        const auto key = event.find("key");
        if (key == event.end() || *key != "back") Refuse(index, "\"key\" must be \"back\"");
        out.keyCode = KeyCode::Escape;
        return out;
    }
    // What is left is down, up, move or click, which share the same members.
    AllowOnly(event, index, {"position", "target", "button"});
    ReadAim(event, index, out);
    if (const auto button = event.find("button"); button != event.end()) {
        // The integer test comes first, so 1.0 or a text never reaches the range test; without the
        // member, button stays 0.
        if (!button->is_number_integer() || *button < 0 || *button > 2)
            Refuse(index, "\"button\" must be 0, 1 or 2");
        out.button = button->get<int>();
    }
    return out;
}

// Where the event points, in screen pixels; null when its target cannot be found.
std::optional<Vector2> Aim(const InputScriptEvent& event, World& world) {
    // A scripted point is used as given, even off the screen; only a target needs the scene.
    if (event.position) return event.position;
    GameObject* object = world.FindByPath(event.target);
    const RectTransform* rect = object != nullptr ? object->rectTransform() : nullptr;
    if (rect == nullptr) {
        EngineLog::Error("input script: frame " + std::to_string(event.frame) + ": no screen element at \"" +
                         event.target + "\"");
        return std::nullopt;
    }
    // The target's rectangle as this frame lays it out.
    if (EventSystem* system = EventSystem::current()) system->RebuildCanvases();
    return RectLayout::WorldCenter(*rect);
}

std::vector<InputScriptEvent> ReadEvents(const Json& list) {
    std::vector<InputScriptEvent> events;
    // Events are checked before sorting, so the index in an error is the place in the file.
    for (std::size_t i = 0; i < list.size(); ++i) events.push_back(ReadEvent(list[i], i));
    // Events of one frame keep the file's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return events;
}

[[noreturn]] void RefuseRecording(const std::string& what) {
    throw std::runtime_error("input script: " + what);
}

void ReadRecording(const Json& document, InputScript& script) {
    const auto events = document.find("events");
    // This test comes before the check of member names, so an object without an events list is
    // refused as no script at all, whatever else it holds.
    if (events == document.end() || !events->is_array()) {
        RefuseRecording("the document must be a list of events, or an object with \"events\"");
    }
    static constexpr std::string_view kMembers[] = {"screen", "window", "randomSeed", "frameTimes", "events"};
    for (const auto& [key, value] : document.items()) {
        if (std::ranges::find(kMembers, key) == std::end(kMembers)) RefuseRecording("unknown key \"" + key + "\"");
    }
    script.events = ReadEvents(*events);
    if (const auto times = document.find("frameTimes"); times != document.end()) {
        if (!times->is_array()) RefuseRecording("\"frameTimes\" must be a list of seconds");
        for (const Json& time : *times) {
            if (!time.is_number() || !(time.get<double>() >= 0)) {
                RefuseRecording("\"frameTimes\" must be a list of seconds, none below 0");
            }
            script.frameTimes.push_back(time.get<double>());
        }
    }
    // ReadScreenSize gives nothing both for an absent and for a malformed size, so presence is
    // tested first: leaving "screen" out is allowed, a bad one is refused.
    if (document.contains("screen")) {
        script.screen = ReadScreenSize(document, "screen");
        if (!script.screen) RefuseRecording("\"screen\" must be [width, height], whole numbers from 1");
    }
    if (const auto seed = document.find("randomSeed"); seed != document.end()) {
        // Only the unsigned number type is taken, so -1 and 1.0 fail, and all 64 bits of a seed
        // fit.
        if (!seed->is_number_unsigned()) RefuseRecording("\"randomSeed\" must be a whole number from 0");
        script.randomSeed = seed->get<std::uint64_t>();
    }
    if (const auto window = document.find("window"); window != document.end()) {
        if (!window->is_boolean()) RefuseRecording("\"window\" must be true or false");
        script.window = window->get<bool>();
    }
}

Json EventJson(const InputScriptEvent& event) {
    // Indexed by the kind, so the texts must follow the order of InputScriptEvent::Kind and match
    // the names ReadKind knows: Click is 3 and gives "click".
    static const char* const kinds[] = {"down", "up", "move", "click", "key", "resize", "pause", "resume"};
    Json out = {{"frame", event.frame}, {"kind", kinds[static_cast<int>(event.kind)]}};
    switch (event.kind) {
        case Kind::Key: out["key"] = "back"; break;
        case Kind::Resize: out["size"] = {event.width, event.height}; break;
        case Kind::Pause:
        case Kind::Resume: break;
        default:
            if (event.position) {
                out["position"] = {event.position->x, event.position->y};
            } else {
                out["target"] = event.target;
            }
            // Button 0 is left out because ReadEvent falls back to it.
            if (event.button != 0) out["button"] = event.button;
    }
    return out;
}

}  // namespace

InputScript ParseInputScript(std::string_view json) {
    Json document;
    try {
        document = ParseJsonUniqueKeys(json);
    } catch (const JsonError& error) {
        // The parser's error is passed on as a std::runtime_error, the type the refusals below use
        // too.
        throw std::runtime_error(std::string("input script: not JSON: ") + error.what());
    }
    InputScript script;
    if (document.is_array()) {
        script.events = ReadEvents(document);
    } else if (document.is_object()) {
        ReadRecording(document, script);
    } else {
        RefuseRecording("the document must be a list of events, or an object with \"events\"");
    }
    return script;
}

std::string WriteInputScript(const InputScript& script) {
    // One event a line: a recording stays readable, and its differences reviewable.
    std::string text = "{";
    // Members that are not set are left out, so reading the text back leaves them unset as well.
    if (script.screen) text += "\"screen\":" + Json{script.screen->first, script.screen->second}.dump() + ",";
    if (script.window) text += std::string("\"window\":") + (*script.window ? "true" : "false") + ",";
    if (script.randomSeed) text += "\"randomSeed\":" + std::to_string(*script.randomSeed) + ",";
    text += "\n\"frameTimes\":" + Json(script.frameTimes).dump() + ",\n\"events\":[";
    // The first event gets a bare line break and later ones a comma before it, so no comma trails
    // the list; without events the list is written as [].
    const char* separator = "\n";
    for (const InputScriptEvent& event : script.events) {
        text += separator + EventJson(event).dump();
        separator = ",\n";
    }
    return text + "]}\n";
}

// The script is taken by value and emptied in steps: the events move out first, the frame times
// last. The hook holds a pointer to this object, so the object must stay in place and the
// destructor must take the hook off.
InputScriptPlayer::InputScriptPlayer(Player& player, InputScript script)
    : mPlayer(player), mEvents(std::move(script.events)), mHook(player.AddFrameHook([this] { OnFrame(); })) {
    if (script.screen) player.SetScreenSize(script.screen->first, script.screen->second);
    if (script.window) Application::SetHasWindow(*script.window);
    if (script.randomSeed) SetSessionSeed(*script.randomSeed);
    player.SetFrameTimes(std::move(script.frameTimes));
    // A key shows as pressed in the frame after the press, so frame 1's keys go down now.
    PressKeysOf(player.time().frameCount + 1);
}

InputScriptPlayer::~InputScriptPlayer() {
    mPlayer.RemoveFrameHook(mHook);
}

void InputScriptPlayer::PressKeysOf(std::int64_t frame) {
    for (const InputScriptEvent& event : mEvents) {
        // Frames are compared for equality over the whole list, so an event whose frame has
        // already gone by is never played.
        if (event.frame != frame || event.kind != Kind::Key) continue;
        mPlayer.PressKey(event.keyCode);
        mHeldKeys.push_back(event.keyCode);
    }
}

void InputScriptPlayer::OnFrame() {
    const std::int64_t frame = mPlayer.time().frameCount;
    // Old keys go before new ones are pressed: a key on frame 12 is pressed in the call for frame
    // 11 and released in the call for frame 12. Were PressKeysOf to run first, its keys would be
    // in mHeldKeys already and be let go at once.
    for (const int key : std::exchange(mHeldKeys, {})) mPlayer.ReleaseKey(key);
    for (const InputScriptEvent& event : mEvents) {
        // Key events are skipped, as the call for the frame before has pressed them already. The
        // rest run in list order, so a resize listed ahead of a click on the same frame is applied
        // first.
        if (event.frame != frame || event.kind == Kind::Key) continue;
        if (event.kind == Kind::Resize) {
            mPlayer.SetScreenSize(event.width, event.height);
        } else if (event.kind == Kind::Pause || event.kind == Kind::Resume) {
            mPlayer.SetPaused(event.kind == Kind::Pause);
        } else {
            Send(event);
        }
    }
    PressKeysOf(frame + 1);
}

void InputScriptPlayer::Send(const InputScriptEvent& event) {
    // Aimed once per event, so both halves of a click land on the same point; a target that is not
    // found drops them both, never just one.
    const std::optional<Vector2> position = Aim(event, mPlayer.world());
    if (!position) return;
    auto push = [&](PointerInput::Kind kind) {
        mPlayer.input().PushPointer({kind, *position, event.button});
    };
    switch (event.kind) {
        case Kind::Down:
            push(PointerInput::Kind::Down);
            break;
        case Kind::Up:
            push(PointerInput::Kind::Up);
            break;
        case Kind::Move:
            push(PointerInput::Kind::Move);
            break;
        case Kind::Click:
            push(PointerInput::Kind::Down);
            push(PointerInput::Kind::Up);
            break;
        // OnFrame and PressKeysOf deal with these kinds, so they never get here.
        case Kind::Key:
        case Kind::Resize:
        case Kind::Pause:
        case Kind::Resume:
            break;
    }
}

}  // namespace zef::engine
