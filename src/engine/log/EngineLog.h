#pragma once
// The engine log: every message of the host and the scripts goes through here and is handed
// to the listeners of the log-message event (the sinks, crash reporting, tests).
// Main thread only. A listener may add or remove listeners, itself included, while a message
// is being delivered: removed ones are not called again, added ones get the next message.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace zef::engine {

enum class LogType { Error, Assert, Warning, Info, Exception };

// "Error", "Assert", "Warning", "Info", "Exception".
std::string_view LogTypeName(LogType type);

struct LogMessage {
    LogType type;
    std::string message;
    std::string stackTrace;
};

class EngineLog {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Assert(std::string_view message);
    // The message is the exception's what(), or for a TracedException its message with its
    // traceback as the stack trace; an exception that is not a std::exception is logged as
    // "unknown exception". A null pointer logs nothing.
    static void Exception(const std::exception& error);
    static void Exception(std::exception_ptr error);
    static void Write(LogMessage message);

    using ListenerId = std::uint64_t;
    // Ids are never reused, so removing a stale id is harmless.
    static ListenerId AddListener(std::function<void(const LogMessage&)> listener);
    static void RemoveListener(ListenerId id);
};

}  // namespace zef::engine

namespace zef::engine {

// Runs one engine callback; an exception out of it is logged and goes no further, so the
// caller can go on with the next callback of the frame.
template <typename Callback>
void CallLoggingExceptions(Callback&& callback) {
    try {
        callback();
    } catch (...) {
        EngineLog::Exception(std::current_exception());
    }
}

}  // namespace zef::engine
