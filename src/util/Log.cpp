#include "util/Log.h"

#include "engine/log/EngineLog.h"

namespace zef {

void Log::Write(LogLevel needed, std::string_view msg) {
    if (!Enabled(needed)) return;
    switch (needed) {
        case LogLevel::Normal:
            engine::EngineLog::Info(msg);
            break;
        case LogLevel::Warning:
            engine::EngineLog::Warning(msg);
            break;
        default:
            engine::EngineLog::Error(msg);
            break;
    }
}

void Log::E(const std::exception& exception) {
    if (Enabled(LogLevel::Exception)) engine::EngineLog::Exception(exception);
}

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
