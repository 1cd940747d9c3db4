/*
 * Creates a uniquely named folder, writes files below it and deletes the whole tree on
 * destruction. Failures to create, write or read throw, while failures to delete are ignored.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace zef::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeftest-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy;
    // the final name is then read back from the buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    mPath = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(mPath, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& text) const {
    auto full = mPath / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + full.string());
    return full;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace zef::test
