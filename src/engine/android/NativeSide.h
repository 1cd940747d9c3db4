#pragma once
// The app's native side as the host sees it. This host has no native side of its own: static
// calls go to a registry of handlers (tests register their own; the command line loads the
// built-in answers and an answers file), and every call is recorded and logged as one info
// line "[Native] <class>.<method>(<arguments>) -> <result>". A call with no handler fails as a
// missing native method would: NativeError, raised in the caller.
//
// Messages from the native side to a method of a named scene object are queued and delivered
// on the main thread at the start of a later frame, to the object's components that are
// NativeMessageReceivers. A message for an object that does not exist then is lost; one for a
// receiver that is not ready waits, with every message after it, for the next frame.
// Process-wide state, main thread only; Reset() starts afresh.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/NativeCall.h"

namespace zef::engine {

// A component that takes native messages: handles `method` with `text` and says whether it
// has such a method. What it throws is logged as an exception; later messages still come.
class NativeMessageReceiver {
  public:
    virtual ~NativeMessageReceiver() = default;
    virtual bool ReceiveNativeMessage(std::string_view method, const std::string& text) = 0;
    // False while the receiver cannot take messages yet: they wait for a later frame, in order.
    virtual bool ReadyForNativeMessages() const { return true; }
};

class NativeSide {
  public:
    // Answers one call; its result must be of the call's result kind (ignored for None).
    // It may throw NativeError to fail the call.
    using Handler = std::function<NativeResult(const NativeCall&)>;

    // Replaces the handler of that method of that class.
    static void SetHandler(std::string className, std::string method, Handler handler);
    static bool HasHandler(std::string_view className, std::string_view method);
    static void ClearHandlers();

    // Records, answers and logs the call. Throws NativeError when no handler answers it, when
    // the handler fails, or when its answer is of another kind than the call expects.
    static NativeResult Call(NativeCall call);
    // Every call made since the last Reset/ClearCalls, answered or not, in order.
    static const std::vector<NativeCall>& calls();
    static void ClearCalls();

    // Delivered at the start of the next frame.
    static void SendMessage(std::string objectName, std::string method, std::string text);
    // Delivered at the start of frame `frame` (Time.frameCount, 1 for the first frame), or of
    // the next frame when that one has begun already.
    static void SendMessageAtFrame(std::int64_t frame, std::string objectName, std::string method,
                                   std::string text);
    static std::size_t pendingMessages();

    // Handlers, recorded calls and queued messages forgotten.
    static void Reset();
};

}  // namespace zef::engine
