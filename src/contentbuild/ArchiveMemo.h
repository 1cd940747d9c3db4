#pragma once
// What an incremental pack remembers of the archives it made: for each archive, a fingerprint
// of its inputs (asset names, sizes and modification times, dependencies, encryption) and the
// digest of the archive file made from them. An archive whose fingerprint is unchanged is
// copied from the previous build instead of being compressed again, once the previous file
// still has that digest.
//
// The memo lives in one JSON file beside the output folder (never inside it: a build holds
// only what its manifest lists). A missing or unreadable memo only means a full pack.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "contentbuild/SourceTree.h"

namespace zef {

class ArchiveMemo {
  public:
    // The memo of the build at `output` (empty when there is none or it cannot be read).
    static ArchiveMemo Read(const std::filesystem::path& output);
    // Writes it beside `output`; a failure to write only costs the next pack its reuse.
    void Write(const std::filesystem::path& output) const;

    // The memo's file beside `output`.
    static std::filesystem::path File(const std::filesystem::path& output);

    static std::string Fingerprint(const SourceArchive& archive, bool encrypt);

    // The digest the previous build's archive had for these inputs, when it had the same.
    std::optional<std::string> DigestFor(const std::string& fullName, const std::string& fingerprint) const;
    void Remember(const std::string& fullName, std::string fingerprint, std::string digest);

  private:
    struct Entry {
        std::string fingerprint;
        std::string digest;
    };
    std::map<std::string, Entry> mArchives;
};

}  // namespace zef
