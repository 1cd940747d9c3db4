#include "hotupdate/CandyFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/web/AtomicFile.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

class InputFile {
  public:
    explicit InputFile(const fs::path& path) : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (mFd < 0) throw std::runtime_error("Cannot open " + path.string() + ": " + std::strerror(errno));
    }
    ~InputFile() { ::close(mFd); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to buffer.size() bytes; 0 at the end.
    std::size_t Read(std::vector<char>& buffer, const fs::path& path) {
        for (;;) {
            ssize_t count = ::read(mFd, buffer.data(), buffer.size());
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR)
                throw std::runtime_error("Cannot read " + path.string() + ": " + std::strerror(errno));
        }
    }

  private:
    int mFd;
};

}  // namespace

void CandyFiles::SetStepHook(StepHook hook) {
    sStepHook = std::move(hook);
}

void CandyFiles::Step(std::string_view step, const fs::path& path) {
    if (sStepHook) sStepHook(step, path);
}

void CandyFiles::RemoveFile(const fs::path& file) {
    if (!fs::exists(fs::symlink_status(file))) return;
    Step("remove", file);
    fs::remove(file);
}

void CandyFiles::CreateFolders(const fs::path& folder) {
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
    Step("rename", to);
    writer.Commit();
}

void CandyFiles::RemoveFolder(const fs::path& folder, std::string_view firstFile) {
    if (!fs::exists(fs::symlink_status(folder))) return;
    RemoveFile(folder / firstFile);
    Step("remove folder", folder);
    fs::remove_all(folder);
}

}  // namespace zef
