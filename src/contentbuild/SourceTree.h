#pragma once
// The source content tree that `zefhost pack` reads (docs/content.md has the layout):
//
//   SRC/build_config.json           the build configuration, shipped as it is
//   SRC/content.json                content version, platform and group of the build
//   SRC/Resources/**                loose built-in resources (a resources_config.json
//                                   there only names loose package tables)
//   SRC/packages/PKG/               one package table PKG.bytes
//   SRC/packages/PKG/ARCHIVE/**     one asset archive PKG/ARCHIVE.ab and its assets
//   SRC/packages/PKG/ARCHIVE.depends  optional: other archives ARCHIVE needs, one per line
//
// SourceTree::Read walks such a tree and applies every naming rule up front, so that a
// build starts only from a tree it can make completely. It only reads the tree.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// A source tree or an output folder that cannot make a content build; the message names the
// file and the rule it breaks.
class ContentBuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SourceAsset {
    std::string fullName;  // PKG/ARCHIVE/relative/Path.ext, case kept
    std::string nickName;  // relative/path.ext lower-cased: the stored name in the archive
    std::int16_t assetType = 0;
    std::filesystem::path file;
};

struct SourceArchive {
    std::string fullName;              // PKG/ARCHIVE.ab: the file name under StreamingAssets
    std::string nickName;              // ARCHIVE
    std::vector<std::string> depends;  // full names of the other archives it needs
    std::vector<SourceAsset> assets;   // by nick name
};

struct SourcePackage {
    std::string name;
    std::vector<SourceArchive> archives;  // by name
};

struct LooseResource {
    std::string name;  // path relative to Resources/, "/" between folders
    std::filesystem::path file;
};

// The resource configuration fields the author gives; the build fills in the rest.
struct ContentSettings {
    std::string version;
    std::string platform = "osx";
    std::string gid;
};

struct SourceTree {
    std::filesystem::path buildConfigFile;
    ContentSettings settings;
    std::vector<LooseResource> resources;  // by name
    // Tables the author ships as loose resources (Resources/NAME.bytes), listed in a loose
    // Resources/resources_config.json; they stay listed ahead of the built packages.
    std::vector<std::string> looseTables;
    std::vector<SourcePackage> packages;  // by name

    // Reads and checks the tree at `root`. Throws ContentBuildError for a missing or
    // unreadable part, a bad name, a duplicate nick name or an unknown dependency.
    static SourceTree Read(const std::filesystem::path& root);
};

// The type code of an asset, from its file extension (TextAsset for any other extension).
std::int16_t AssetTypeCodeForFile(std::string_view fileName);

// The file the asynchronous archive load reads: the full name with every occurrence of the
// nick name replaced by the archive's hash.
std::string AsyncArchiveName(std::string_view fullName, std::string_view nickName, std::string_view md5);

}  // namespace zef
