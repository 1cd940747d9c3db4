#include "hotupdate/CandyFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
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

// AtomicFileWriter's temporary names: the target's name, a dot and mkstemp's six characters.
bool IsTemporaryName(const std::string& name, const std::unordered_set<std::string>& names) {
    constexpr std::size_t kSuffix = 7;
    if (name.size() <= kSuffix || name[name.size() - kSuffix] != '.') return false;
    for (std::size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return names.contains(name.substr(0, name.size() - kSuffix));
}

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

void CandyFiles::RemoveFolder(const fs::path& folder, std::initializer_list<std::string_view> firstFiles) {
    if (!fs::exists(fs::symlink_status(folder))) return;
    for (std::string_view file : firstFiles) RemoveFile(folder / file);
    Step("remove folder", folder);
    fs::remove_all(folder);
}

int CandyFiles::RemoveTemporaryFiles(const fs::path& folder, const std::unordered_set<std::string>& names) {
    int removed = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (IsTemporaryName(name, names) && fs::remove(it->path(), error)) ++removed;
    }
    return removed;
}

}  // namespace zef
