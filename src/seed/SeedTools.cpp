/*
 * Implements the library's clock, file and digest helpers over POSIX calls and the host's own
 * tools. File writes all go through SaveFile, which builds a complete temporary file before it
 * touches the destination; CopyFile reuses it for that reason. Calendar checks go through
 * LocalDate, so an out-of-range time raises an exception instead of giving a wrong date.
 */
#include "seed/SeedTools.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/app/WallClock.h"
#include "util/FileDescriptor.h"
#include "util/MD5.h"

namespace zef::seed {
namespace {

namespace fs = std::filesystem;
using zef::FileDescriptor;
using zef::engine::WallClock;

// The local date at `timestamp`, refused in the library's words outside the years.
zef::DateData LocalDate(std::int64_t timestamp) {
    if (!TimeTool::IsInRange(timestamp)) {
        throw std::out_of_range(zef::Format(
            "[SolitaireSeed] TimeTool: the time {0} (Unix seconds) is outside the years {1} to {2}",
            timestamp, TimeTool::kMinYear, TimeTool::kMaxYear));
    }
    return zef::TimeTool::TimeStamp2Date(timestamp);
}

// Reports errno as it stands at the call, so a caller must not run anything that could change it
// between the failed system call and this one.
[[noreturn]] void ThrowFileError(const std::string& what, const fs::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// A single write may take only part of the text: if 4 of 10 bytes go out, the view shrinks to the
// other 6 and the loop goes on. An interrupted call (EINTR) wrote nothing and is simply repeated.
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

// Makes a rename inside the folder durable. It is best effort: by then the new file is in place,
// so a failure here is not reported. An empty folder means a bare file name, hence the current
// directory.
void SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (fd.get() >= 0) ::fsync(fd.get());
}

void MakeParentFolder(const fs::path& path) {
    // A bare file name such as "a.json" has no parent, and there is nothing to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
}

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> ReadBytes(const fs::path& path) {
    std::error_code ignored;
    // POSIX lets a directory be opened for reading and fails only at the read, so directories are
    // turned away first.
    if (fs::is_directory(path, ignored)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    // For an empty file this insertion sets the fail bit on `bytes`, not on `file`, so the result
    // is an empty string and not none.
    bytes << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(bytes).str();
}

}  // namespace

std::int64_t TimeTool::GetCurrentLocalTimestamp() {
    // Floor rounds towards the past on both sides of 1970: half a second before the epoch gives
    // -1, where a plain cast would give 0.
    return std::chrono::floor<std::chrono::seconds>(WallClock::Now().time_since_epoch()).count();
}

bool TimeTool::IsToday(std::int64_t timestamp) {
    // Compares calendar dates, not elapsed time: a stamp two minutes old is not today's if
    // midnight lies between.
    const zef::DateData then = LocalDate(timestamp);
    const zef::DateData today = LocalDate(GetCurrentLocalTimestamp());
    return then.year == today.year && then.month == today.month && then.day == today.day;
}

bool TimeTool::IsInRange(std::int64_t timestamp) {
    return zef::TimeTool::IsInRange(timestamp);
}

std::int64_t TimeTool::GetLocalTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // The constant is 719,162 days of 86,400 seconds at 10,000,000 ticks each. A zone eight hours
    // ahead of UTC adds 288,000,000,000 ticks below.
    constexpr Ticks kUnixEpoch{621'355'968'000'000'000};  // 1970-01-01 counted from 0001-01-01
    // Offset added in ticks: added to the clock's nanoseconds it would wrap near their end (2262).
    const WallClock::TimePoint now = WallClock::Now();
    const Ticks local = std::chrono::floor<Ticks>(now.time_since_epoch()) + WallClock::UtcOffset(now);
    return (kUnixEpoch + local).count();
}

void FileTool::SaveFile(const fs::path& path, std::string_view text) {
    MakeParentFolder(path);
    fs::path temporary = path;
    temporary += ".saving";
    {
        // O_TRUNC clears what an interrupted save may have left under the temporary name.
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) ThrowFileError("cannot create", temporary);
        WriteAll(fd.get(), text, temporary);
        // The content must be on disk before the rename; otherwise a crash could leave the final
        // name on an empty or partial file. Close is checked too, because it can report a late
        // write error.
        if (::fsync(fd.get()) != 0 || fd.Close() != 0) ThrowFileError("cannot flush", temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Removing the temporary file may change errno, which ThrowFileError reads, so the
        // rename's error is kept and put back.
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

// Reads through ReadBytes and not ReadFile, so a missing source raises an error and a byte-order
// mark is copied unchanged, which keeps the copy's digest equal to the source's.
void FileTool::CopyFile(const fs::path& source, const fs::path& destination) {
    const std::optional<std::string> content = ReadBytes(source);
    if (!content) throw std::runtime_error("cannot read " + source.string());
    SaveFile(destination, *content);
}

void FileTool::DeleteFile(const fs::path& path) {
    // A file that is already gone is not an error; other failures raise filesystem_error.
    fs::remove(path);
}

std::optional<std::string> MD5Tool::BuildFileMd5(const fs::path& path) {
    std::string error;
    std::optional<std::string> digest = zef::MD5::FileDigest(path, error);
    if (!digest) Log::Error("MD5 of {0} failed: the file cannot be read ({1})", path.string(), error);
    return digest;
}

std::optional<std::string> MD5Tool::BuildBytesMd5(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    return zef::MD5::Digest(bytes);
}

std::string MD5Tool::GetStringMd5(std::string_view text) {
    return zef::MD5::Digest(text);
}

}  // namespace zef::seed
