#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes away. Tests use one per case so runs never see each other's files.
#include <filesystem>
#include <string>

namespace zef::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }

    // Writes `text` to `name` (folders made on the way) and gives the full path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path mPath;
};

// Whole file as bytes in a string; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace zef::test
