#pragma once
// The host's one logging core and the framework's logging facade over it. The core filters
// by a level and hands the lines to the engine log; the framework's `Log` (one global level,
// no prefix) and the deal library's `Log` (its own level, the prefix "[SolitaireSeed] ") are
// faces over it. Scripts reach I, W, E and Level through the bridge.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "util/Format.h"

namespace zef {

enum class LogLevel : int { None = 0, Exception = 1, Error = 2, Warning = 3, Normal = 4, Max = 5 };
std::string_view EnumName(LogLevel level);

class LogCore {
  public:
    // Whether a line that needs `needed` passes `current`: information needs Normal, warnings
    // Warning, errors Error, exceptions Exception; None passes nothing.
    static bool Allows(LogLevel current, LogLevel needed) {
        return static_cast<int>(current) >= static_cast<int>(needed);
    }
    // `prefix` + `message` to the engine log at the level `needed` names (Normal: info).
    static void Write(LogLevel current, LogLevel needed, std::string_view prefix, std::string_view message);
    // The exception to the engine's exception log, unchanged.
    static void Exception(LogLevel current, const std::exception& exception);
};

class Log {
  public:
    static LogLevel Level() { return mLogLevel; }
    static void SetLevel(LogLevel level) { mLogLevel = level; }

    // A message without arguments is logged as it stands, braces included.
    static void I(std::string_view msg) { Write(LogLevel::Normal, msg); }
    static void W(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void E(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void E(const std::exception& exception);

    template <typename... Args>
    static void I(std::string_view format, const Args&... args) {
        if (Enabled(LogLevel::Normal)) I(Format(format, args...));
    }
    template <typename... Args>
    static void W(std::string_view format, const Args&... args) {
        if (Enabled(LogLevel::Warning)) W(Format(format, args...));
    }
    template <typename... Args>
    static void E(std::string_view format, const Args&... args) {
        if (Enabled(LogLevel::Error)) E(Format(format, args...));
    }

    // The forms the scripts use: the arguments come already converted.
    static void I(std::string_view format, const std::vector<FormatArg>& args);
    static void W(std::string_view format, const std::vector<FormatArg>& args);
    static void E(std::string_view format, const std::vector<FormatArg>& args);

    static void LogInfo(std::string_view msg) { I(msg); }
    static void LogWarning(std::string_view msg) { W(msg); }
    static void LogError(std::string_view msg) { E(msg); }
    static void LogException(const std::exception& exception) { E(exception); }

  private:
    static bool Enabled(LogLevel needed) { return LogCore::Allows(mLogLevel, needed); }
    static void Write(LogLevel needed, std::string_view msg) { LogCore::Write(mLogLevel, needed, {}, msg); }

    static inline LogLevel mLogLevel = LogLevel::Normal;
};

}  // namespace zef
