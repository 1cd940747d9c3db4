#include "engine/log/EngineLog.h"

#include <memory>
#include <vector>

namespace zef::engine {
namespace {

using Listener = std::function<void(const LogMessage&)>;

struct Registration {
    EngineLog::ListenerId id;
    std::shared_ptr<Listener> listener;
};

struct LogState {
    std::vector<Registration> listeners;
    EngineLog::ListenerId nextId = 1;
    int deliveryDepth = 0;
};

LogState& State() {
    // Function-local so sinks made by other static objects find it constructed.
    static LogState state;
    return state;
}

bool IsRegistered(EngineLog::ListenerId id) {
    for (const auto& registration : State().listeners) {
        if (registration.id == id) return true;
    }
    return false;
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
    // A snapshot keeps the loop valid while listeners change the list; the shared pointers
    // keep a listener alive for its call even if it removes itself.
    const std::vector<Registration> snapshot = state.listeners;
    ++state.deliveryDepth;
    for (const auto& registration : snapshot) {
        if (!IsRegistered(registration.id)) continue;
        try {
            (*registration.listener)(message);
        } catch (...) {
            // A failing listener must not keep the message from the others.
        }
    }
    --state.deliveryDepth;
}

EngineLog::ListenerId EngineLog::AddListener(std::function<void(const LogMessage&)> listener) {
    LogState& state = State();
    const ListenerId id = state.nextId++;
    state.listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void EngineLog::RemoveListener(ListenerId id) {
    auto& listeners = State().listeners;
    std::erase_if(listeners, [id](const Registration& registration) { return registration.id == id; });
}

}  // namespace zef::engine
