#pragma once
// The deal-seed library's own small tools: its logging facade (Log), clock (TimeTool), files
// (FileTool), digests (MD5Tool) and record JSON (SerializeTool). The library keeps its own
// names and its own log level and prefix, over the host's one logging core and digest
// (util/Log.h, util/MD5.h). All static, main thread only.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/Format.h"
#include "util/Log.h"
#include "util/TimeTool.h"

namespace zef::seed {

using zef::LogLevel;

// Writes to the engine log with the prefix "[SolitaireSeed] " (exceptions go unchanged to the
// engine's exception log), keeping only what `Level` lets through: information needs Normal,
// warnings Warning, errors Error, exceptions Exception. With arguments, the message is a
// format ("{0}", "{1}" ...) filled first.
class Log {
  public:
    static inline LogLevel Level = LogLevel::Normal;

    static void Info(std::string_view message) { Write(LogLevel::Normal, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(const std::exception& error) { zef::LogCore::Exception(Level, error); }

    template <typename First, typename... Rest>
    static void Info(std::string_view format, const First& first, const Rest&... rest) {
        if (Allows(LogLevel::Normal)) Info(zef::Format(format, first, rest...));
    }
    template <typename First, typename... Rest>
    static void Warning(std::string_view format, const First& first, const Rest&... rest) {
        if (Allows(LogLevel::Warning)) Warning(zef::Format(format, first, rest...));
    }
    template <typename First, typename... Rest>
    static void Error(std::string_view format, const First& first, const Rest&... rest) {
        if (Allows(LogLevel::Error)) Error(zef::Format(format, first, rest...));
    }

  private:
    static constexpr std::string_view kPrefix = "[SolitaireSeed] ";
    static bool Allows(LogLevel needed) { return zef::LogCore::Allows(Level, needed); }
    static void Write(LogLevel needed, std::string_view message) {
        zef::LogCore::Write(Level, needed, kPrefix, message);
    }
};

// Reads the engine's wall clock (which tests can fix, zone included). Times are Unix seconds
// whose local date lies in the years of the host's time tools (zef::TimeTool); a time outside
// them (a damaged record, or milliseconds passed as seconds) throws std::out_of_range rather
// than wrapping. The clock's own readings lie inside them.
class TimeTool {
  public:
    static constexpr int kMinYear = zef::TimeTool::kMinYear;
    static constexpr int kMaxYear = zef::TimeTool::kMaxYear;

    // Now as Unix seconds.
    static std::int64_t GetCurrentLocalTimestamp();
    // Whether the Unix time falls on today's local calendar date.
    static bool IsToday(std::int64_t timestamp);
    // Whether the Unix time is one the faces take.
    static bool IsInRange(std::int64_t timestamp);
    // Now as 100-nanosecond ticks since 0001-01-01 00:00:00 of the local date and time.
    static std::int64_t GetLocalTicks();
};

// Text files, written so that a crash leaves either the old or the new file: a temporary
// name in the same folder, flushed to disk, renamed into place. Failures to write raise
// std::runtime_error (or std::filesystem::filesystem_error) to the caller.
class FileTool {
  public:
    // Makes the parent folder when missing and replaces the file with `text`.
    static void SaveFile(const std::filesystem::path& path, std::string_view text);
    // The whole text (a leading UTF-8 byte-order mark dropped); empty when there is no file.
    static std::string ReadFile(const std::filesystem::path& path);
    // Makes the destination's parent folder when missing; overwrites the destination.
    static void CopyFile(const std::filesystem::path& source, const std::filesystem::path& destination);
    static void DeleteFile(const std::filesystem::path& path);
};

// MD5 digests as 32 lowercase hexadecimal digits.
class MD5Tool {
  public:
    // None, with the failure logged, when the file cannot be read.
    static std::optional<std::string> BuildFileMd5(const std::filesystem::path& path);
    // None for no bytes.
    static std::optional<std::string> BuildBytesMd5(std::span<const std::uint8_t> bytes);
    static std::string GetStringMd5(std::string_view text);
};

class SerializeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Record JSON: compact, members in declaration order. A record type R takes part by
// declaring, beside itself,
//   std::string ToJsonText(const R&);
//   void FromJsonText(std::string_view text, R& record);   // raises on bad text
class SerializeTool {
  public:
    template <typename T>
    static std::string ToJson(const T& value) {
        return ToJsonText(value);
    }
    template <typename T>
    static T FromJson(std::string_view text) {
        T value{};
        FromJsonText(text, value);
        return value;
    }
    // Makes the parent folder when missing, replaces the file and gives the text written.
    template <typename T>
    static std::string SaveJson(const T& value, const std::filesystem::path& path) {
        std::string text = ToJson(value);
        FileTool::SaveFile(path, text);
        return text;
    }
    // None when there is no file.
    template <typename T>
    static std::optional<T> LoadJson(const std::filesystem::path& path) {
        if (!std::filesystem::exists(path)) return std::nullopt;
        return FromJson<T>(FileTool::ReadFile(path));
    }
};

}  // namespace zef::seed
