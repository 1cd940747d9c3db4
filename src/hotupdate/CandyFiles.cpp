/*
 * Changes files on disk so that a stop halfway leaves something the caller can recognise. Single
 * copies go through AtomicFileWriter. A CopyBatch collects temporary files in Add and puts them in
 * place in Commit, and mRenamed marks how far that got for both Commit and the destructor. Public
 * changes announce themselves through Step before they touch the disk, except
 * RemoveTemporaryFiles, which only tidies up.
 */
#include "hotupdate/CandyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "engine/web/AtomicFile.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

// Owns the descriptor and closes it on every way out, exceptions included; a copy would close it
// twice, so copying is deleted.
class InputFile {
  public:
    explicit InputFile(const fs::path& path) : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (mFd < 0) throw std::runtime_error("Cannot open " + path.string() + ": " + std::strerror(errno));
    }
    ~InputFile() { ::close(mFd); }
    int fd() const { return mFd; }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to buffer.size() bytes; 0 at the end.
    std::size_t Read(std::vector<char>& buffer, const fs::path& path) {
        for (;;) {
            ssize_t count = ::read(mFd, buffer.data(), buffer.size());
            if (count >= 0) return static_cast<std::size_t>(count);
            // A signal may interrupt the read before any byte arrives; that is no failure, so the
            // loop tries again.
            if (errno != EINTR)
                throw std::runtime_error("Cannot read " + path.string() + ": " + std::strerror(errno));
        }
    }

  private:
    int mFd;
};

// AtomicFileWriter's temporary names: the target's name, a dot and mkstemp's six characters.
bool IsTemporaryName(const std::string& name, const std::unordered_set<std::string>& names) {
    constexpr std::size_t kSuffix = 7;
    // A name of seven characters or fewer would leave no target name. For "a.json.Ab12Cd", 13
    // characters long, the dot is expected at index 6 and the target is the first six characters,
    // "a.json".
    if (name.size() <= kSuffix || name[name.size() - kSuffix] != '.') return false;
    for (std::size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return names.contains(name.substr(0, name.size() - kSuffix));
}

// Reads errno while building the message, so the value of the failed call must still be in place.
[[noreturn]] void ThrowSystemError(const std::string& what, const fs::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Runs `sync` (fsync, syncfs) on the open folder; `what` names it in the error.
void SyncThrough(const fs::path& folder, int (*sync)(int), const char* what) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError("Cannot open", folder);
    const int synced = sync(fd);
    ::close(fd);
    if (synced != 0) ThrowSystemError(what, folder);
}

// Flushes every file of the file system that holds `folder` (cp -r followed by sync).
void SyncFileSystemOf(const fs::path& folder) {
    SyncThrough(folder, ::syncfs, "Cannot sync the file system of");
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const fs::path& folder) {
    SyncThrough(folder, ::fsync, "Cannot sync");
}

// Copies the bytes in the kernel where it can (copy_file_range), else through a buffer.
void CopyBytes(int from, int to, const fs::path& source, const fs::path& target) {
    for (;;) {
        // Null offsets make the call advance both descriptors' own positions. The buffered loop
        // below can therefore take over after a partial kernel copy without repeating or skipping
        // bytes.
        const ssize_t count = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (count == 0) return;
        if (count > 0) continue;
        if (errno == EINTR) continue;
        // These mean the kernel cannot copy between this pair of files, for instance across file
        // systems (EXDEV), so the plain loop is used. Other errors are real failures.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        ThrowSystemError("Cannot copy " + source.string() + " to", target);
    }
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t count = ::read(from, buffer.data(), buffer.size());
        if (count == 0) return;
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) ThrowSystemError("Cannot read", source);
        // write may accept less than it was given: if 100000 of 262144 bytes go out, the next call
        // starts at offset 100000 with 162144 left.
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(to, buffer.data() + done, static_cast<std::size_t>(count - done));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) ThrowSystemError("Cannot write", target);
            done += written;
        }
    }
}

}  // namespace

CandyFiles::CopyBatch::~CopyBatch() {
    // Entries before mRenamed no longer have a temporary file. A failed unlink is ignored, as a
    // destructor must not throw.
    for (std::size_t i = mRenamed; i < mPending.size(); ++i) ::unlink(mPending[i].temporary.c_str());
}

void CandyFiles::CopyBatch::Add(const fs::path& from, const fs::path& to) {
    // Opened before the hook is called and a temporary file is made, so a missing source leaves
    // nothing behind.
    InputFile input(from);
    Step("write", to);
    // mkostemp overwrites the six X's in this string, which then holds the real name. Staying in
    // the target's folder keeps the later rename within one file system.
    std::string name = to.string() + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) ThrowSystemError("Cannot create a file beside", to);
    // Recorded before the bytes are copied, so that the destructor also removes a file whose copy
    // failed.
    mPending.push_back({name, to});
    ::fchmod(fd, 0644);  // the temporary name is private; the finished file is an ordinary one
    try {
        CopyBytes(input.fd(), fd, from, to);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // close can report a write error that came late, so its result counts as part of the copy.
    if (::close(fd) != 0) ThrowSystemError("Cannot write", to);
}

void CandyFiles::CopyBatch::Commit() {
    if (mPending.size() == mRenamed) return;
    const fs::path folder = mPending.front().target.parent_path();
    // Must come before the first rename, or a power cut could leave a final name on unwritten
    // data. Only the first target's file system is flushed, so all targets of a batch have to lie
    // on the same one.
    SyncFileSystemOf(folder);
    std::set<fs::path> folders;
    // Counts in the member itself: if a rename throws, the destructor removes exactly the files
    // not yet moved, the failed one included.
    for (; mRenamed < mPending.size(); ++mRenamed) {
        const Pending& file = mPending[mRenamed];
        Step("rename", file.target);
        if (::rename(file.temporary.c_str(), file.target.c_str()) != 0)
            ThrowSystemError("Cannot move a file into place at", file.target);
        // A set, so thirty files in two folders cost two folder syncs.
        folders.insert(file.target.parent_path());
    }
    for (const fs::path& renamedIn : folders) SyncFolder(renamedIn);
}

void CandyFiles::SetStepHook(StepHook hook) {
    sStepHook = std::move(hook);
}

void CandyFiles::Step(std::string_view step, const fs::path& path) {
    if (sStepHook) sStepHook(step, path);
}

void CandyFiles::RemoveFile(const fs::path& file) {
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is removed.
    if (!fs::exists(fs::symlink_status(file))) return;
    Step("remove", file);
    fs::remove(file);
}

void CandyFiles::CreateFolders(const fs::path& folder) {
    // Returning early keeps the hook from being told of a change that does not happen.
    if (fs::is_directory(folder)) return;
    Step("create folder", folder);
    fs::create_directories(folder);
}

void CandyFiles::CopyFile(const fs::path& from, const fs::path& to) {
    InputFile input(from);
    Step("write", to);
    engine::AtomicFileWriter writer(to, engine::Durability::Synced);
    std::vector<char> buffer(256 * 1024);
    for (std::size_t count; (count = input.Read(buffer, from)) > 0;)
        writer.Write(std::string_view(buffer.data(), count));
    // Announced apart from "write" because the target keeps its old bytes until Commit.
    Step("rename", to);
    writer.Commit();
}

void CandyFiles::RemoveFolder(const fs::path& folder, std::initializer_list<std::string_view> firstFiles) {
    if (!fs::exists(fs::symlink_status(folder))) return;
    // RemoveFile skips names that are not there, so a folder already half removed can be passed
    // again.
    for (std::string_view file : firstFiles) RemoveFile(folder / file);
    Step("remove folder", folder);
    fs::remove_all(folder);
}

int CandyFiles::RemoveTemporaryFiles(const fs::path& folder, const std::unordered_set<std::string>& names) {
    int removed = 0;
    std::error_code error;
    // The error_code overloads keep this from throwing on file system errors: a missing folder
    // gives 0, and a failed increment ends the walk. An error from a single file is overwritten by
    // the next increment, so the walk goes on.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // The path is relative with forward slashes, so a file in a subfolder is looked up as
        // "sub/a.json" and not by its bare name.
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (IsTemporaryName(name, names) && fs::remove(it->path(), error)) ++removed;
    }
    return removed;
}

}  // namespace zef
