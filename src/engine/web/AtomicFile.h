#pragma once
// Writing a file so that its name only ever holds a complete file: the bytes go to a
// temporary name in the same folder, which is synced and renamed over the target on Commit()
// (then the folder is synced); a writer dropped without Commit() removes its temporary file
// and leaves any existing target untouched. Errors throw std::runtime_error naming the path.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zef::engine {

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::filesystem::path target) : mTarget(std::move(target)) {}
    ~AtomicFileWriter() { Discard(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The temporary file is made on the first call (the target's folder must exist).
    void Write(std::string_view bytes);
    void Commit();
    void Discard();

    const std::filesystem::path& target() const { return mTarget; }
    std::uint64_t writtenBytes() const { return mWritten; }

  private:
    void Open();

    std::filesystem::path mTarget;
    std::filesystem::path mTemporary;
    int mFd = -1;
    std::uint64_t mWritten = 0;
};

// The whole file in one go, by the rules above.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace zef::engine
