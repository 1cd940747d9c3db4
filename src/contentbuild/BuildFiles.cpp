#include "contentbuild/BuildFiles.h"

#include <fstream>
#include <iterator>

#include "contentbuild/SourceTree.h"

namespace zef {

std::string ReadSourceFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file))
        throw ContentBuildError("cannot read '" + file.string() + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ContentBuildError("cannot read '" + file.string() + "'");
    return bytes;
}

void WriteBuildFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw ContentBuildError("cannot write '" + file.string() + "'");
}

}  // namespace zef
