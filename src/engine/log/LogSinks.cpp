#include "engine/log/LogSinks.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace zef::engine {
namespace {

enum class LineBreaks { Escape, Keep };

void AppendEscaped(std::string& line, std::string_view text, LineBreaks breaks) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7f) || c == '\t' || (c == '\n' && breaks == LineBreaks::Keep)) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        }
    }
}

}  // namespace

std::string FormatLogLine(const LogMessage& message) {
    std::string line;
    if (message.type != LogType::Info) {
        line += LogTypeName(message.type);
        line += ": ";
    }
    AppendEscaped(line, message.message, LineBreaks::Escape);
    if (!message.stackTrace.empty()) {
        line += '\n';
        AppendEscaped(line, message.stackTrace, LineBreaks::Keep);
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
