#pragma once
// The file changes that move a proven download into the candy folder, each one whole: a copy
// goes to a temporary name beside its target, is synced and renamed into place (a CopyBatch
// syncs all its copies at once before renaming any), so a file of the candy folder is at
// every moment its old bytes or its new ones, never a torn mix; a
// removed folder loses its resource configuration first, so a half-removed download is never
// complete. Whatever a kill leaves behind, the start-up proof of the folder decides.
//
// Every change first calls the step hook, which tests use to stop the process at each step in
// turn. File system errors throw std::filesystem_error or std::runtime_error. Main thread only.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zef {

class CandyFiles {
  public:
    // Told what the next change is ("remove", "create folder", "write", "rename",
    // "remove folder") and the path it touches.
    using StepHook = std::function<void(std::string_view step, const std::filesystem::path& path)>;
    static void SetStepHook(StepHook hook);

    // Removes the file when it exists.
    static void RemoveFile(const std::filesystem::path& file);
    // Creates the folder and its parents when missing.
    static void CreateFolders(const std::filesystem::path& folder);
    // Replaces `to` with the bytes of `from`.
    static void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

    // Many copies made whole at once, with one flush for all instead of two per file: each file
    // goes to a temporary name beside its target, then one sync of the file system makes them
    // all durable, then each is renamed into place and each folder synced once to keep the
    // renames.
    // A batch dropped before Commit() removes its temporary files; a kill leaves them, as
    // "NAME.XXXXXX", for RemoveTemporaryFiles.
    class CopyBatch {
      public:
        CopyBatch() = default;
        ~CopyBatch();
        CopyBatch(const CopyBatch&) = delete;
        CopyBatch& operator=(const CopyBatch&) = delete;

        // Copies `from` to a temporary name beside `to` (whose folder must exist).
        void Add(const std::filesystem::path& from, const std::filesystem::path& to);
        void Commit();

      private:
        struct Pending {
            std::filesystem::path temporary;
            std::filesystem::path target;
        };
        std::vector<Pending> mPending;
        std::size_t mRenamed = 0;  // mPending before this index are in place
    };
    // Removes the folder with everything in it, `firstFiles` (inside it, in order) before the rest.
    static void RemoveFolder(const std::filesystem::path& folder, std::initializer_list<std::string_view> firstFiles);

    // Removes the temporary files a kill left in `folder`: "NAME.XXXXXX" (six letters or
    // digits) where NAME, relative to the folder, is in `names`. Errors are ignored (the
    // files are never read); returns how many went.
    static int RemoveTemporaryFiles(const std::filesystem::path& folder,
                                    const std::unordered_set<std::string>& names);

  private:
    static void Step(std::string_view step, const std::filesystem::path& path);
    static inline StepHook sStepHook;
};

}  // namespace zef
