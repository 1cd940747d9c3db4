#include "engine/log/LogSinks.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace zef::engine {

std::string FormatLogLine(const LogMessage& message) {
    std::string line;
    if (message.type != LogType::Info) {
        line += LogTypeName(message.type);
        line += ": ";
    }
    line += message.message;
    if (!message.stackTrace.empty()) {
        line += '\n';
        line += message.stackTrace;
    }
    return line;
}

// The listener reaches the sink through a virtual call, so it must not be raised before the
// derived part exists; the event is main-thread only and a constructor never logs, so the
// window between here and the end of the derived constructor sees no message.
LogSubscription::LogSubscription()
    : mId(EngineLog::AddListener([this](const LogMessage& message) { OnMessage(message); })) {}

LogSubscription::~LogSubscription() {
    EngineLog::RemoveListener(mId);
}

void StderrSink::OnMessage(const LogMessage& message) {
    std::cerr << FormatLogLine(message) << '\n';
}

FileSink::FileSink(const std::filesystem::path& path) : mFile(path, std::ios::app | std::ios::binary) {
    if (!mFile) throw std::runtime_error("cannot open log file " + path.string());
}

void FileSink::OnMessage(const LogMessage& message) {
    mFile << FormatLogLine(message) << '\n' << std::flush;
}

bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(mMessages.begin(), mMessages.end(), [text](const LogMessage& message) {
        return message.message.find(text) != std::string::npos;
    });
}

std::size_t CaptureSink::Count(LogType type) const {
    return static_cast<std::size_t>(
        std::count_if(mMessages.begin(), mMessages.end(),
                      [type](const LogMessage& message) { return message.type == type; }));
}

}  // namespace zef::engine
