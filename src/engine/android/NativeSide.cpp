/*
 * Answers native calls from a table of handlers and carries queued messages to scene objects, all
 * through one process-wide NativeState. A call is recorded first, then answered by the handler
 * under its class and method, checked for its result kind and logged. A message waits in the queue
 * until a frame hook on the current player finds it due and offers it to the object's receivers in
 * turn. Queuing a message is what installs that hook.
 */
#include "engine/android/NativeSide.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/log/EngineLog.h"
#include "engine/loop/Player.h"

namespace zef::engine {

namespace {

struct QueuedMessage {
    std::int64_t frame;
    std::string objectName;
    std::string method;
    std::string text;
};

struct NativeState {
    std::map<std::pair<std::string, std::string>, NativeSide::Handler, std::less<>> handlers;
    std::vector<NativeCall> calls;
    std::vector<QueuedMessage> queue;
    // Expires when the hooked player destroys its frame hooks.
    std::weak_ptr<void> playerHook;
    const Player* hookedPlayer = nullptr;
};

// Built on first use, so handlers can be registered even from static initialisers elsewhere.
NativeState& State() {
    static NativeState state;
    return state;
}

bool Matches(const NativeResult& result, NativeResultKind kind) {
    switch (kind) {
        case NativeResultKind::None:
            return true;
        case NativeResultKind::String:
            return std::holds_alternative<std::string>(result);
        case NativeResultKind::Boolean:
            return std::holds_alternative<bool>(result);
        case NativeResultKind::Int32:
            return std::holds_alternative<std::int32_t>(result);
        case NativeResultKind::Int64:
            return std::holds_alternative<std::int64_t>(result);
    }
    return false;
}

NativeResult Answer(const NativeCall& call) {
    const auto& handlers = State().handlers;
    auto found = handlers.find(std::pair(call.className, call.method));
    if (found == handlers.end()) {
        throw NativeError("no native method " + call.method + " in class " + call.className);
    }
    NativeResult result = found->second(call);
    // The handler has run, but what it answered is dropped, so a call without a result is logged
    // without an arrow.
    if (call.resultKind == NativeResultKind::None) return std::monostate{};
    if (!Matches(result, call.resultKind)) {
        throw NativeError("native method " + call.className + "." + call.method + " answered " +
                          (std::holds_alternative<std::monostate>(result) ? "nothing" : Describe(result)) +
                          " where a " + std::string(EnumName(call.resultKind)) + " result was expected");
    }
    return result;
}

// False when a receiver on the object is not ready: the message is not delivered yet.
bool Deliver(const QueuedMessage& message) {
    Player* player = Player::Current();
    GameObject* object = player ? player->world().Find(message.objectName) : nullptr;
    if (object == nullptr) {
        EngineLog::Info("[Native] message " + message.method + " lost: no scene object named " +
                        message.objectName);
        // True means the message is done with, not that it was handled; false here would hold up
        // every due message behind it.
        return true;
    }
    // Readiness is asked of the live receivers before any of them is called. Otherwise a later one
    // that is not ready would put back a message an earlier one had already been offered, and that
    // one would see it twice.
    std::vector<NativeMessageReceiver*> receivers;
    for (const auto& component : object->components()) {
        auto* receiver = dynamic_cast<NativeMessageReceiver*>(component.get());
        if (receiver == nullptr || !component->IsAlive()) continue;
        if (!receiver->ReadyForNativeMessages()) return false;
        receivers.push_back(receiver);
    }
    for (NativeMessageReceiver* receiver : receivers) {
        bool handled = true;  // a receiver that throws had the method
        CallLoggingExceptions(
            [&] { handled = receiver->ReceiveNativeMessage(message.method, message.text); });
        if (handled) return true;
    }
    EngineLog::Warning("[Native] scene object " + message.objectName + " has no method " + message.method +
                       " for a native message");
    return true;
}

void DeliverDueMessages() {
    const std::int64_t frame = Time::frameCount();
    // Due messages leave the queue before any is delivered, so a receiver may send new ones
    // without disturbing the loop below. They keep queue order and are not sorted by frame.
    std::vector<QueuedMessage> due;
    std::erase_if(State().queue, [&](QueuedMessage& message) {
        if (message.frame > frame) return false;
        due.push_back(std::move(message));
        return true;
    });
    for (auto message = due.begin(); message != due.end(); ++message) {
        if (Deliver(*message)) continue;
        // This one and the rest go back in front of the later ones, for the next frame.
        for (auto waiting = message; waiting != due.end(); ++waiting) waiting->frame = frame + 1;
        // With A, B and C due at frame 5 and B's receiver not ready, A is delivered, while B and C
        // return to the front marked for frame 6, ahead of whatever was already queued for that
        // frame.
        auto& queue = State().queue;
        queue.insert(queue.begin(), std::make_move_iterator(message), std::make_move_iterator(due.end()));
        return;
    }
}

void HookIntoCurrentPlayer() {
    NativeState& state = State();
    Player* player = Player::Current();
    // The address alone is not enough: a new player may be allocated where a destroyed one stood,
    // and the expired weak pointer tells the two apart.
    if (!player || (!state.playerHook.expired() && state.hookedPlayer == player)) return;
    auto registration = std::make_shared<char>();
    player->AddFrameHook([registration] { DeliverDueMessages(); });
    state.playerHook = registration;
    state.hookedPlayer = player;
}

}  // namespace

void NativeSide::SetHandler(std::string className, std::string method, Handler handler) {
    State().handlers[std::pair(std::move(className), std::move(method))] = std::move(handler);
}

bool NativeSide::HasHandler(std::string_view className, std::string_view method) {
    return State().handlers.contains(std::pair(std::string(className), std::string(method)));
}

void NativeSide::ClearHandlers() {
    State().handlers.clear();
}

NativeResult NativeSide::Call(NativeCall call) {
    // Recording comes first because Answer may throw.
    State().calls.push_back(call);
    const std::string line = "[Native] " + Describe(call);
    try {
        NativeResult result = Answer(call);
        EngineLog::Info(std::holds_alternative<std::monostate>(result) ? line
                                                                       : line + " -> " + Describe(result));
        return result;
    } catch (const std::exception& error) {
        EngineLog::Info(line + " failed: " + error.what());
        // A NativeError goes on unchanged, derived type included; any other standard exception
        // becomes a NativeError with the same text, so callers need to catch only one type.
        if (dynamic_cast<const NativeError*>(&error)) throw;
        throw NativeError(error.what());
    }
}

// The reference is to the live list: later calls append to it, and ClearCalls or Reset empties it.
const std::vector<NativeCall>& NativeSide::calls() {
    return State().calls;
}

void NativeSide::ClearCalls() {
    State().calls.clear();
}

void NativeSide::SendMessage(std::string objectName, std::string method, std::string text) {
    SendMessageAtFrame(Time::frameCount() + 1, std::move(objectName), std::move(method), std::move(text));
}

void NativeSide::SendMessageAtFrame(std::int64_t frame, std::string objectName, std::string method,
                                    std::string text) {
    State().queue.push_back({frame, std::move(objectName), std::move(method), std::move(text)});
    HookIntoCurrentPlayer();
}

std::size_t NativeSide::pendingMessages() {
    return State().queue.size();
}

// The player hook stays noted, as the player still runs it; forgetting it would make the next
// message add a second hook to the same player.
void NativeSide::Reset() {
    NativeState& state = State();
    state.handlers.clear();
    state.calls.clear();
    state.queue.clear();
}

}  // namespace zef::engine
