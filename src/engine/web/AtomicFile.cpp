/*
 * A writer goes from no file, to an open temporary, to a renamed target, with mFd and mTemporary
 * telling which stage it is in. Write and Commit open the temporary on demand. If either throws,
 * both fields still describe what is left, and Discard, also run by the destructor, cleans up from
 * them.
 */
#include "engine/web/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/ContainedName.h"

namespace zef::engine {

namespace {

// Call straight after the failed system call, since errno is read here.
[[noreturn]] void ThrowSystemError(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is ignored: the rename has already happened by now.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

void AtomicFileWriter::Open() {
    // A NUL byte would cut the name short in the C calls below.
    RequireNoNulByte(mTarget.native());
    std::string pattern = mTarget.string() + ".XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    mFd = mkostemp(name.data(), O_CLOEXEC);
    if (mFd < 0) ThrowSystemError("Cannot create a file beside", mTarget);
    mTemporary = name.data();
    // The temporary name is private (0600); the finished file is an ordinary one.
    fchmod(mFd, 0644);
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (mFd < 0) Open();
    while (!bytes.empty()) {
        // write() may take only part of the bytes, so the loop continues with the rest.
        ssize_t written = write(mFd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) ThrowSystemError("Cannot write", mTemporary);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        mWritten += static_cast<std::uint64_t>(written);
    }
}

void AtomicFileWriter::Commit() {
    if (mFd < 0) Open();  // an empty body still makes an (empty) file
    bool synced = mDurability == Durability::Synced;
    if (synced && fsync(mFd) != 0) ThrowSystemError("Cannot sync", mTemporary);
    close(mFd);
    // Reset so that a later Discard does not close the descriptor twice; mTemporary stays set
    // until the rename succeeds, so a failed one can still be cleaned up.
    mFd = -1;
    if (rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        ThrowSystemError("Cannot move a file into place at", mTarget);
    mTemporary.clear();
    if (synced) SyncFolder(mTarget.parent_path());
}

void AtomicFileWriter::Discard() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
    if (!mTemporary.empty()) unlink(mTemporary.c_str());
    mTemporary.clear();
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, Durability durability) {
    AtomicFileWriter writer(target, durability);
    writer.Write(bytes);
    writer.Commit();
}

}  // namespace zef::engine
