#include "engine/app/InputScript.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/app/Input.h"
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

[[noreturn]] void Refuse(std::size_t index, const std::string& what) {
    throw std::runtime_error("input script: event " + std::to_string(index) + ": " + what);
}

Kind ReadKind(const Json& event, std::size_t index) {
    static const std::map<std::string, Kind> kinds = {{"down", Kind::Down},
                                                      {"up", Kind::Up},
                                                      {"move", Kind::Move},
                                                      {"click", Kind::Click},
                                                      {"key", Kind::Key}};
    const auto kind = event.find("kind");
    if (kind == event.end() || !kind->is_string()) Refuse(index, "\"kind\" must be a text");
    const auto found = kinds.find(kind->get<std::string>());
    if (found == kinds.end()) Refuse(index, "unknown kind \"" + kind->get<std::string>() + "\"");
    return found->second;
}

void ReadAim(const Json& event, std::size_t index, InputScriptEvent& out) {
    const auto position = event.find("position");
    const auto target = event.find("target");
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

// Every key of the event must be one its kind reads: a misspelt one would be dropped unseen.
void AllowOnly(const Json& event, std::size_t index, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : event.items()) {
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
    if (out.kind == Kind::Key) {
        AllowOnly(event, index, {"key"});
        const auto key = event.find("key");
        if (key == event.end() || *key != "back") Refuse(index, "\"key\" must be \"back\"");
        out.keyCode = KeyCode::Escape;
        return out;
    }
    AllowOnly(event, index, {"position", "target", "button"});
    ReadAim(event, index, out);
    if (const auto button = event.find("button"); button != event.end()) {
        if (!button->is_number_integer() || *button < 0 || *button > 2)
            Refuse(index, "\"button\" must be 0, 1 or 2");
        out.button = button->get<int>();
    }
    return out;
}

// Where the event points, in screen pixels; null when its target cannot be found.
std::optional<Vector2> Aim(const InputScriptEvent& event, World& world) {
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

}  // namespace

std::vector<InputScriptEvent> ParseInputScript(std::string_view json) {
    Json document;
    try {
        document = ParseJsonUniqueKeys(json);
    } catch (const JsonError& error) {
        throw std::runtime_error(std::string("input script: not JSON: ") + error.what());
    }
    if (!document.is_array()) throw std::runtime_error("input script: the document must be a list of events");
    std::vector<InputScriptEvent> events;
    for (std::size_t i = 0; i < document.size(); ++i) events.push_back(ReadEvent(document[i], i));
    // Events of one frame keep the file's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return events;
}

InputScriptPlayer::InputScriptPlayer(Player& player, std::vector<InputScriptEvent> events)
    : mPlayer(player), mEvents(std::move(events)), mHook(player.AddFrameHook([this] { OnFrame(); })) {
    // A key shows as pressed in the frame after the press, so frame 1's keys go down now.
    PressKeysOf(player.time().frameCount + 1);
}

InputScriptPlayer::~InputScriptPlayer() {
    mPlayer.RemoveFrameHook(mHook);
}

void InputScriptPlayer::PressKeysOf(std::int64_t frame) {
    for (const InputScriptEvent& event : mEvents) {
        if (event.frame != frame || event.kind != Kind::Key) continue;
        mPlayer.PressKey(event.keyCode);
        mHeldKeys.push_back(event.keyCode);
    }
}

void InputScriptPlayer::OnFrame() {
    const std::int64_t frame = mPlayer.time().frameCount;
    for (const int key : std::exchange(mHeldKeys, {})) mPlayer.ReleaseKey(key);
    for (const InputScriptEvent& event : mEvents) {
        if (event.frame == frame && event.kind != Kind::Key) Send(event);
    }
    PressKeysOf(frame + 1);
}

void InputScriptPlayer::Send(const InputScriptEvent& event) {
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
        case Kind::Key:
            break;
    }
}

}  // namespace zef::engine
