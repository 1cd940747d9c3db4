/*
 * Filters log lines by level and passes the rest to the engine log. The overloads taking an
 * argument list check the level, build the text and call the plain-text overloads, which end in
 * LogCore::Write.
 */
#include "util/Log.h"

#include <array>

#include "engine/log/EngineLog.h"

namespace zef {

std::string_view EnumName(LogLevel level) {
    // The order must follow the numeric values of LogLevel.
    static constexpr std::array<std::string_view, 6> names = {"None",    "Exception", "Error",
                                                              "Warning", "Normal",    "Max"};
    // A negative level becomes a huge index, so one comparison catches both ends and gives an
    // empty name.
    const auto index = static_cast<std::size_t>(level);
    return index < names.size() ? names[index] : std::string_view{};
}

void LogCore::Write(LogLevel current, LogLevel needed, std::string_view prefix, std::string_view message) {
    // Checked before the line is built, so dropped lines cost no string. At Warning (3), Normal
    // (4) is dropped and Error (2) passes.
    if (!Allows(current, needed)) return;
    std::string line(prefix);
    line += message;
    switch (needed) {
        case LogLevel::Normal:
        case LogLevel::Max:
            engine::EngineLog::Info(line);
            break;
        case LogLevel::Warning:
            engine::EngineLog::Warning(line);
            break;
        default:
            engine::EngineLog::Error(line);
            break;
    }
}

void LogCore::Exception(LogLevel current, const std::exception& exception) {
    if (Allows(current, LogLevel::Exception)) engine::EngineLog::Exception(exception);
}

void Log::E(const std::exception& exception) {
    LogCore::Exception(mLogLevel, exception);
}

// The level is tested first, so a dropped line is never formatted and a bad format in it raises
// nothing. The finished text goes to the overload without arguments, so braces that came from a
// value are not read as placeholders.
void Log::I(std::string_view format, const std::vector<FormatArg>& args) {
    if (Enabled(LogLevel::Normal)) I(args.empty() ? std::string(format) : FormatArgs(format, args));
}

void Log::W(std::string_view format, const std::vector<FormatArg>& args) {
    if (Enabled(LogLevel::Warning)) W(args.empty() ? std::string(format) : FormatArgs(format, args));
}

void Log::E(std::string_view format, const std::vector<FormatArg>& args) {
    if (Enabled(LogLevel::Error)) E(args.empty() ? std::string(format) : FormatArgs(format, args));
}

}  // namespace zef
