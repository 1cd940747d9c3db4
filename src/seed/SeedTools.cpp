#include "seed/SeedTools.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include <openssl/evp.h>

#include "engine/app/WallClock.h"
#include "engine/log/EngineLog.h"

namespace SolitaireSeed {
namespace {

namespace fs = std::filesystem;
using zef::engine::EngineLog;
using zef::engine::WallClock;

constexpr std::string_view kLogPrefix = "[SolitaireSeed] ";

// Days since 1970-01-01 on the local calendar at `when`.
std::int64_t LocalDay(std::chrono::system_clock::time_point when) {
    const auto local = when + WallClock::UtcOffset(when);
    return std::chrono::floor<std::chrono::days>(local.time_since_epoch()).count();
}

[[noreturn]] void ThrowFileError(const std::string& what, const fs::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0) ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return mFd; }
    // Closing reports write-back errors, so it is checked where the data matters.
    int Close() {
        const int result = ::close(mFd);
        mFd = -1;
        return result;
    }

  private:
    int mFd;
};

void WriteAll(int fd, std::string_view text, const fs::path& path) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("cannot write", path);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (fd.get() >= 0) ::fsync(fd.get());
}

void MakeParentFolder(const fs::path& path) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
}

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> ReadBytes(const fs::path& path) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(bytes).str();
}

std::string ToHex(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

std::string Md5Hex(const void* data, std::size_t size) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestSize = 0;
    if (EVP_Digest(data, size, digest.data(), &digestSize, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 digest failed");
    }
    return ToHex(digest.data(), digestSize);
}

}  // namespace

std::string_view EnumName(LogLevel level) {
    static constexpr std::array<std::string_view, 6> names = {"None",    "Exception", "Error",
                                                              "Warning", "Normal",    "Max"};
    const auto index = static_cast<std::size_t>(level);
    return index < names.size() ? names[index] : std::string_view{};
}

void Log::Write(LogLevel needed, std::string_view message) {
    if (!Allows(needed)) return;
    std::string line(kLogPrefix);
    line += message;
    switch (needed) {
        case LogLevel::Warning:
            EngineLog::Warning(line);
            break;
        case LogLevel::Error:
            EngineLog::Error(line);
            break;
        default:
            EngineLog::Info(line);
            break;
    }
}

void Log::Exception(const std::exception& error) {
    if (Allows(LogLevel::Exception)) EngineLog::Exception(error);
}

std::int64_t TimeTool::GetCurrentLocalTimestamp() {
    return std::chrono::floor<std::chrono::seconds>(WallClock::Now().time_since_epoch()).count();
}

bool TimeTool::IsToday(std::int64_t timestamp) {
    // A time far outside the clock's range (a damaged record) is never today.
    constexpr std::int64_t kClockRange = 100'000'000'000;  // about 3000 years
    if (timestamp < -kClockRange || timestamp > kClockRange) return false;
    const std::chrono::system_clock::time_point then{std::chrono::seconds(timestamp)};
    return LocalDay(then) == LocalDay(WallClock::Now());
}

std::int64_t TimeTool::GetLocalTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr Ticks kUnixEpoch{621'355'968'000'000'000};  // 1970-01-01 counted from 0001-01-01
    return (kUnixEpoch + std::chrono::floor<Ticks>(WallClock::LocalNow().time_since_epoch())).count();
}

void FileTool::SaveFile(const fs::path& path, std::string_view text) {
    MakeParentFolder(path);
    fs::path temporary = path;
    temporary += ".saving";
    {
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) ThrowFileError("cannot create", temporary);
        WriteAll(fd.get(), text, temporary);
        if (::fsync(fd.get()) != 0 || fd.Close() != 0) ThrowFileError("cannot flush", temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        fs::remove(temporary);
        errno = error;
        ThrowFileError("cannot replace", path);
    }
    SyncFolder(path.parent_path());
}

std::string FileTool::ReadFile(const fs::path& path) {
    if (!fs::exists(path)) return {};
    std::optional<std::string> content = ReadBytes(path);
    if (!content) throw std::runtime_error("cannot read " + path.string());
    if (content->starts_with("\xEF\xBB\xBF")) content->erase(0, 3);
    return std::move(*content);
}

void FileTool::CopyFile(const fs::path& source, const fs::path& destination) {
    const std::optional<std::string> content = ReadBytes(source);
    if (!content) throw std::runtime_error("cannot read " + source.string());
    SaveFile(destination, *content);
}

void FileTool::DeleteFile(const fs::path& path) {
    fs::remove(path);
}

std::optional<std::string> MD5Tool::BuildFileMd5(const fs::path& path) {
    const std::optional<std::string> content = ReadBytes(path);
    if (!content) {
        Log::Error("MD5 of {0} failed: the file cannot be read", path.string());
        return std::nullopt;
    }
    return Md5Hex(content->data(), content->size());
}

std::optional<std::string> MD5Tool::BuildBytesMd5(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    return Md5Hex(bytes.data(), bytes.size());
}

std::string MD5Tool::GetStringMd5(std::string_view text) {
    return Md5Hex(text.data(), text.size());
}

}  // namespace SolitaireSeed
