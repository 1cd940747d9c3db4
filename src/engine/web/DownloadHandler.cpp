#include "engine/web/DownloadHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zef::engine {

namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool DownloadHandler::Fail(std::string message) {
    mError = std::move(message);
    return false;
}

bool DownloadHandler::Complete(bool bodyComplete) {
    bool usable = Finish(bodyComplete);
    mDone = true;
    return usable;
}

bool DownloadHandlerBuffer::ReceiveData(std::string_view chunk) {
    mData.append(chunk);
    return true;
}

bool DownloadHandlerTexture::Finish(bool bodyComplete) {
    if (!bodyComplete) return true;
    try {
        auto bytes = reinterpret_cast<const std::uint8_t*>(data().data());
        mTexture = std::make_shared<Texture2D>(Texture2D::DecodePng({bytes, data().size()}));
        return true;
    } catch (const std::runtime_error& error) {
        return Fail(error.what());
    }
}

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path path) : mPath(std::move(path)) {}

DownloadHandlerFile::~DownloadHandlerFile() {
    Discard();
}

bool DownloadHandlerFile::OpenTemporary() {
    std::string pattern = mPath.string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    mFd = mkostemp(name.data(), O_CLOEXEC);
    if (mFd < 0) return Fail(SystemError("Cannot create a file beside", mPath));
    mTemporary = name.data();
    // The temporary name is private (0600); the finished file is an ordinary one.
    fchmod(mFd, 0644);
    return true;
}

bool DownloadHandlerFile::ReceiveData(std::string_view chunk) {
    if (mFd < 0 && !OpenTemporary()) return false;
    while (!chunk.empty()) {
        ssize_t written = write(mFd, chunk.data(), chunk.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            Fail(SystemError("Cannot write", mTemporary));
            Discard();
            return false;
        }
        chunk.remove_prefix(static_cast<std::size_t>(written));
        mWritten += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool DownloadHandlerFile::Finish(bool bodyComplete) {
    if (!bodyComplete) {
        Discard();
        return true;
    }
    // An empty body still makes an (empty) file.
    if (mFd < 0 && !OpenTemporary()) return false;
    return Commit();
}

bool DownloadHandlerFile::Commit() {
    if (fsync(mFd) != 0) {
        Fail(SystemError("Cannot sync", mTemporary));
        Discard();
        return false;
    }
    close(mFd);
    mFd = -1;
    if (rename(mTemporary.c_str(), mPath.c_str()) != 0) {
        Fail(SystemError("Cannot move the download into place at", mPath));
        Discard();
        return false;
    }
    mTemporary.clear();
    SyncFolder(mPath.parent_path());
    return true;
}

void DownloadHandlerFile::Discard() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
    if (!mTemporary.empty()) unlink(mTemporary.c_str());
    mTemporary.clear();
}

}  // namespace zef::engine
