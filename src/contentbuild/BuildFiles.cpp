/*
 * Reads and writes whole files as raw bytes, and holds a folder under a temporary name until it
 * can replace the real one. The state of StagingFolder is mPath: the constructor fills it, callers
 * write below it, and then either Commit renames the folder and empties mPath or the destructor
 * deletes what is there.
 */
#include "contentbuild/BuildFiles.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "contentbuild/SourceTree.h"

namespace zef {

std::string ReadSourceFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Some platforms open a directory as a stream without an error, so it is refused by name.
    if (!in || std::filesystem::is_directory(file))
        throw ContentBuildError("cannot read '" + file.string() + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ContentBuildError("cannot read '" + file.string() + "'");
    return bytes;
}

void WriteBuildFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    // The error is dropped here because the open below then fails and is reported with the file's
    // name.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes the buffered bytes out now, so a full disk is noticed here and not lost in
    // the destructor.
    if (!out.flush()) throw ContentBuildError("cannot write '" + file.string() + "'");
}

StagingFolder::StagingFolder(const std::filesystem::path& output) : mOutput(output) {
    namespace fs = std::filesystem;
    fs::path parent = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    fs::create_directories(parent);
    std::string pattern = (parent / ("." + output.filename().string() + ".pack-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw ContentBuildError("cannot make a folder beside '" + output.string() + "'");
    mPath = pattern;
    // mkdtemp makes the folder private (0700); the build is published as it lies, so it
    // follows the umask like any folder `cp` makes.
    const mode_t mask = umask(0);
    // umask can only be read by setting it, so the old value is put back at once. A mask of 022
    // gives the folder 0755.
    umask(mask);
    fs::permissions(mPath, static_cast<fs::perms>(0777 & ~mask), fs::perm_options::replace);
}

StagingFolder::~StagingFolder() {
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
}

void StagingFolder::Commit() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (!fs::exists(mOutput)) {
        fs::rename(mPath, mOutput);
    } else {
        fs::path old = mPath;
        old += ".old";
        fs::rename(mOutput, old);
        try {
            fs::rename(mPath, mOutput);
        } catch (...) {
            // Puts the old output back; an error here is dropped so that the caller sees the one
            // that stopped the commit.
            fs::rename(old, mOutput, ignored);
            throw;
        }
        fs::remove_all(old, ignored);
    }
    // An empty path tells the destructor that nothing is left to remove.
    mPath.clear();
}

}  // namespace zef
