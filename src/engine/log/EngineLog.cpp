#include "engine/log/EngineLog.h"

#include "engine/log/Multicast.h"
#include "engine/log/TracedException.h"

namespace zef::engine {
namespace {

struct LogState {
    Multicast<const LogMessage&> listeners;
    int deliveryDepth = 0;
};

LogState& State() {
    // Function-local so sinks made by other static objects find it constructed, and never
    // destroyed so that static listeners (the crash reporter) can still leave it at exit.
    static LogState* state = new LogState;
    return *state;
}

// A listener that logs from inside its own call would otherwise recurse without end.
constexpr int kMaxDeliveryDepth = 4;

}  // namespace

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Info:
            return "Info";
        case LogType::Exception:
            return "Exception";
    }
    return "Unknown";
}

void EngineLog::Info(std::string_view message) {
    Write({LogType::Info, std::string(message), {}});
}
void EngineLog::Warning(std::string_view message) {
    Write({LogType::Warning, std::string(message), {}});
}
void EngineLog::Error(std::string_view message) {
    Write({LogType::Error, std::string(message), {}});
}
void EngineLog::Assert(std::string_view message) {
    Write({LogType::Assert, std::string(message), {}});
}

void EngineLog::Exception(const std::exception& error) {
    if (const auto* traced = dynamic_cast<const TracedException*>(&error)) {
        Write({LogType::Exception, traced->Message(), traced->Traceback()});
        return;
    }
    Write({LogType::Exception, error.what(), {}});
}

void EngineLog::Exception(std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        Exception(caught);
    } catch (...) {
        Write({LogType::Exception, "unknown exception", {}});
    }
}

void EngineLog::Write(LogMessage message) {
    LogState& state = State();
    if (state.deliveryDepth >= kMaxDeliveryDepth) return;
    ++state.deliveryDepth;
    state.listeners.Raise([&](const auto& listener) {
        try {
            listener(message);
        } catch (...) {
            // A failing listener must not keep the message from the others.
        }
    });
    --state.deliveryDepth;
}

EngineLog::ListenerId EngineLog::AddListener(std::function<void(const LogMessage&)> listener) {
    return State().listeners.Add(std::move(listener));
}

void EngineLog::RemoveListener(ListenerId id) {
    State().listeners.Remove(id);
}

}  // namespace zef::engine
