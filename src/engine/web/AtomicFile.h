#pragma once
// Writing a file so that its name only ever holds a complete file: the bytes go to a
// temporary name in the same folder, which is renamed over the target on Commit(); a writer
// dropped without Commit() removes its temporary file and leaves any existing target
// untouched. That holds whatever happens to the process. `Synced` files also survive a crash
// of the system: the file is synced before the rename and the folder after it. Errors throw
// std::runtime_error naming the path.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zef::engine {

enum class Durability { RenameOnly, Synced };

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::filesystem::path target, Durability durability = Durability::Synced)
        : mTarget(std::move(target)), mDurability(durability) {}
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
    Durability mDurability;
    std::filesystem::path mTemporary;
    int mFd = -1;
    std::uint64_t mWritten = 0;
};

// The whole file in one go, by the rules above.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         Durability durability = Durability::Synced);

}  // namespace zef::engine
