/*
 * Reads a source content tree into memory and refuses one that could not be built.
 * SourceTree::Read drives it: settings and loose resources come first, then packages, which
 * ReadPackage and ReadArchive turn into archives and assets. Checks that need the whole tree
 * (dependencies, nick names, reserved names) run after that on the collected lists. Problems are
 * thrown as ContentBuildError with the path or name at fault, so the first one found ends the
 * read. Two small naming helpers, for asset type codes and asynchronous archive names, stand
 * beside it.
 */
#include "contentbuild/SourceTree.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "contentbuild/BuildFiles.h"
#include "engine/app/ContainedName.h"
#include "engine/json/JsonText.h"
#include "res/ResConfig.h"

namespace zef {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kArchiveExtension = ".ab";
constexpr const char* kDependsExtension = ".depends";

// Changes A to Z alone, whatever the locale: 'A' is 65 and becomes 97, 'a'. Bytes of multi-byte
// UTF-8 characters pass through unchanged, so two names that differ in the case of an accented
// letter stay different.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

bool IsHidden(const fs::path& path) {
    return path.filename().string().starts_with('.');
}

// Package and archive names become file names, table names and parts of archive names, so
// they keep to characters that mean the same everywhere.
void CheckFolderName(const fs::path& folder, const char* what) {
    const std::string name = folder.filename().string();
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    // all_of is true for an empty range, so an empty name needs its own test.
    if (name.empty() || !plain) {
        throw ContentBuildError(std::string(what) + " folder '" + folder.string() +
                                "' must be named with lower-case letters, digits, '_' and '-' only");
    }
}

json ReadJsonObject(const fs::path& file) {
    json document;
    try {
        document = engine::ParseJson(ReadSourceFile(file));
    } catch (const engine::JsonError& error) {
        throw ContentBuildError("'" + file.string() + "' is not valid JSON: " + error.what());
    }
    if (!document.is_object()) throw ContentBuildError("'" + file.string() + "' is not a JSON object");
    return document;
}

ContentSettings ReadSettings(const fs::path& file) {
    const json document = ReadJsonObject(file);
    ContentSettings settings;
    // The map points at the members of settings, so this one table decides both which keys are
    // accepted and where each value goes.
    std::map<std::string, std::string*> fields = {
        {"version", &settings.version}, {"platform", &settings.platform}, {"gid", &settings.gid}};
    for (const auto& [key, value] : document.items()) {
        auto field = fields.find(key);
        if (field == fields.end()) {
            throw ContentBuildError("'" + file.string() + "' has the unknown key '" + key +
                                    "' (known: version, platform, gid)");
        }
        if (!value.is_string())
            throw ContentBuildError("'" + file.string() + "': '" + key + "' must be a string");
        *field->second = value.get<std::string>();
    }
    // Catches a missing version as well as an empty one. platform and gid may be left out and then
    // keep the defaults of ContentSettings.
    if (settings.version.empty()) throw ContentBuildError("'" + file.string() + "' must give a \"version\"");
    try {
        // Called only for its exception: the converted number is dropped and the text form is
        // kept.
        ResConfig::ConvertResVersion(settings.version);
    } catch (const ResConfigError& error) {
        throw ContentBuildError("'" + file.string() + "': version '" + settings.version +
                                "' is not three dot-separated numbers (" + error.what() + ")");
    }
    return settings;
}

// A link to a file stands for that file under the link's own name. A link to a folder could
// lead out of the tree or back into it (a loop), and a broken link stands for nothing, so
// both are refused by name.
void CheckLink(const fs::path& entry) {
    // symlink_status looks at the entry itself, while status below follows the link to its target.
    // The error_code form lets a link loop be reported here by name instead of as a
    // filesystem_error.
    if (!fs::is_symlink(fs::symlink_status(entry))) return;
    std::error_code error;
    const fs::file_status target = fs::status(entry, error);
    if (error || !fs::exists(target)) {
        throw ContentBuildError("'" + entry.string() + "' is a broken link or a link loop");
    }
    if (fs::is_directory(target)) {
        throw ContentBuildError("'" + entry.string() +
                                "' is a link to a folder; only links to files can be packed");
    }
}

// Whether `text` is UTF-8: the only form content names take (the manifest and the resource
// configuration are JSON, which cannot carry other bytes).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length of the sequence: 0xE2 >> 4 is 0xE, so
        // three bytes. A continuation byte such as 0x80 in lead position matches no pattern and
        // gives 0, which is refused below.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The length test stops a sequence cut off by the end of the text before its missing bytes
        // are read. Lead bytes 0xC0 and 0xC1 could only be longer spellings of ASCII characters,
        // which UTF-8 forbids.
        if (length == 0 || i + length > text.size() || (length == 2 && lead < 0xC2)) return false;
        for (std::size_t k = 1; k < length; ++k) {
            // Every byte after the lead must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The path with every byte outside ASCII as \xNN, so a name in another encoding can be shown.
std::string Printable(const fs::path& path) {
    std::string shown;
    for (const char c : path.string()) {
        // Without the cast, a byte above 0x7F could be negative where char is signed and would
        // pass as ASCII. Byte 0xE9 is shown as \xE9: 0xE9 >> 4 is 14, 'E', and the low half is 9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            shown += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        }
    }
    return shown;
}

// Regular files under `folder`, by their "/"-separated path relative to it; hidden entries
// are skipped and anything that is neither a file nor a folder is refused. Names come from
// the place in the tree alone, never from where a link points.
std::vector<std::pair<std::string, fs::path>> ListFiles(const fs::path& folder) {
    CheckLink(folder);
    std::vector<std::pair<std::string, fs::path>> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // Hidden entries are passed over before CheckLink, so a broken link with a dot name does
        // not stop the read.
        if (IsHidden(it->path())) {
            // Without this the walk would go down into the hidden folder and list files in it
            // whose own names have no leading dot.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        CheckLink(it->path());
        // Folders leave no entry of their own, so an empty one simply does not show up in the
        // list.
        if (it->is_directory()) continue;
        if (!it->is_regular_file()) {
            throw ContentBuildError("'" + it->path().string() + "' is neither a file nor a folder");
        }
        // lexically_relative works on the path text without asking the file system, so a link
        // keeps its own name here.
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (!IsUtf8(name)) {
            throw ContentBuildError("'" + Printable(it->path()) + "' has a name that is not UTF-8; rename it");
        }
        if (name.empty() || !engine::IsContainedName(name)) {
            throw ContentBuildError("'" + it->path().string() + "' has no name inside '" + folder.string() +
                                    "'");
        }
        files.emplace_back(name, it->path());
    }
    // Directory iteration has no fixed order; sorting makes the same tree give the same list each
    // time.
    std::sort(files.begin(), files.end());
    return files;
}

// Lists one level only and, unlike ListFiles, leaves it to the caller to refuse entries of the
// wrong kind.
std::vector<fs::path> ListEntries(const fs::path& folder) {
    CheckLink(folder);
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsHidden(entry.path())) continue;
        CheckLink(entry.path());
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> ReadDependsFile(const fs::path& file) {
    std::istringstream lines(ReadSourceFile(file));
    std::vector<std::string> depends;
    for (std::string line; std::getline(lines, line);) {
        // Trims both ends, including the '\r' of Windows line endings. On a line of blanks the
        // first erase removes everything; find_last_not_of then returns npos, and npos + 1 wraps
        // to 0, so the second erase is valid on the empty string.
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line.starts_with('#')) continue;
        if (!engine::IsContainedName(line)) {
            throw ContentBuildError("'" + file.string() + "' names '" + line +
                                    "', which is absolute or has a '..' part");
        }
        if (std::find(depends.begin(), depends.end(), line) != depends.end()) {
            throw ContentBuildError("'" + file.string() + "' lists '" + line + "' twice");
        }
        // The order of the lines in the file is kept.
        depends.push_back(line);
    }
    return depends;
}

SourceArchive ReadArchive(const std::string& packageName, const fs::path& folder) {
    CheckFolderName(folder, "archive");
    SourceArchive archive;
    archive.nickName = folder.filename().string();
    archive.fullName = packageName + "/" + archive.nickName + kArchiveExtension;
    // The asynchronous load swaps the nick name for the hash wherever it occurs; one
    // occurrence keeps that file beside the synchronous one.
    if (archive.fullName.find(archive.nickName) != archive.fullName.rfind(archive.nickName)) {
        // For example, archive "ui" in package "main-ui" has the full name "main-ui/ui.ab", where
        // "ui" is found first at 5 and last at 8, so it is refused. An archive named "b" always
        // fails because of the "b" in ".ab".
        throw ContentBuildError("archive folder '" + folder.string() + "': its name '" + archive.nickName +
                                "' must occur only once in the archive's full name '" + archive.fullName +
                                "'");
    }
    std::set<std::string> nickNames;
    for (auto& [relative, file] : ListFiles(folder)) {
        // The full name keeps the letter case of the file, while the nick name is the lower-cased
        // path inside the archive folder, subfolders included.
        SourceAsset asset{packageName + "/" + archive.nickName + "/" + relative, AsciiLower(relative),
                          AssetTypeCodeForFile(relative), file};
        // "Icon.png" and "icon.png" both give the nick name "icon.png", so the second insert
        // fails. Clashes between different archives are left to CheckNickNames.
        if (!nickNames.insert(asset.nickName).second) {
            throw ContentBuildError("'" + file.string() +
                                    "' differs only in letter case from another file of '" + folder.string() +
                                    "'");
        }
        archive.assets.push_back(std::move(asset));
    }
    if (archive.assets.empty())
        throw ContentBuildError("archive folder '" + folder.string() + "' has no files");
    // ListFiles sorted by the original spelling, in which "B.png" comes before "a.png"; this
    // orders by nick name instead. Nick names are unique here, so the order is fully determined.
    std::sort(archive.assets.begin(), archive.assets.end(),
              [](const SourceAsset& a, const SourceAsset& b) { return a.nickName < b.nickName; });
    return archive;
}

SourcePackage ReadPackage(const fs::path& folder) {
    CheckFolderName(folder, "package");
    SourcePackage package{folder.filename().string(), {}};
    std::map<std::string, fs::path> dependsFiles;
    for (const fs::path& entry : ListEntries(folder)) {
        if (fs::is_directory(entry)) {
            package.archives.push_back(ReadArchive(package.name, entry));
        } else if (entry.extension() == kDependsExtension) {
            // Held back until the loop has read all archive folders, so that matching does not
            // depend on the order of the entries. The key is the file name without its last
            // extension: "ui.depends" belongs to archive "ui".
            dependsFiles.emplace(entry.stem().string(), entry);
        } else {
            throw ContentBuildError("'" + entry.string() +
                                    "' does not belong in a package folder (archives are " +
                                    "folders, their dependencies ARCHIVE.depends files)");
        }
    }
    for (const auto& [archiveName, file] : dependsFiles) {
        // Archive names cannot contain a dot, so a file such as "a.b.depends" matches no archive
        // and is refused.
        auto archive = std::find_if(package.archives.begin(), package.archives.end(),
                                    [&](const SourceArchive& a) { return a.nickName == archiveName; });
        if (archive == package.archives.end()) {
            throw ContentBuildError("'" + file.string() + "' belongs to no archive folder of '" +
                                    folder.string() + "'");
        }
        archive->depends = ReadDependsFile(file);
    }
    return package;
}

void CheckDependencies(const std::vector<SourcePackage>& packages) {
    // The names of all packages are collected before any dependency is tested, so an archive may
    // depend on one that comes later or lies in another package. Entries must match a full name
    // exactly, as in "main/ui.ab".
    std::set<std::string> archiveNames;
    for (const auto& package : packages) {
        for (const auto& archive : package.archives) archiveNames.insert(archive.fullName);
    }
    for (const auto& package : packages) {
        for (const auto& archive : package.archives) {
            for (const auto& depend : archive.depends) {
                if (depend == archive.fullName || !archiveNames.contains(depend)) {
                    throw ContentBuildError(
                        "archive '" + archive.fullName + "' depends on '" + depend + "', " +
                        (depend == archive.fullName ? "itself" : "which is no archive of the tree"));
                }
            }
        }
    }
}

// Scripts look assets up by nick name first, so one nick name must mean one entry.
void CheckNickNames(const std::vector<SourcePackage>& packages) {
    // Archives and assets of all packages share this one map. Two archives that each hold an
    // "icon.png" at their top clash, as does an archive "ui" with an asset file named just "ui".
    std::map<std::string, std::string> owners;
    auto claim = [&](const std::string& nickName, const std::string& fullName) {
        // emplace leaves an existing entry alone, so owner then points at the first holder of the
        // name, which the message needs.
        auto [owner, added] = owners.emplace(nickName, fullName);
        if (!added) {
            throw ContentBuildError("'" + fullName + "' and '" + owner->second +
                                    "' have the same nick name '" + nickName + "'");
        }
    };
    for (const auto& package : packages) {
        for (const auto& archive : package.archives) {
            claim(archive.nickName, archive.fullName);
            for (const auto& asset : archive.assets) claim(asset.nickName, asset.fullName);
        }
    }
}

// The build writes these built-in texts itself; a loose file of the same name (with any
// extension the built-in folder tries) would shadow or replace them.
void CheckReservedNames(const std::vector<LooseResource>& resources,
                        const std::vector<SourcePackage>& packages) {
    std::set<std::string> reserved = {"build_config", ResConfig::RES_CONFIG_NAME};
    for (const auto& package : packages) reserved.insert(package.name);
    for (const auto& resource : resources) {
        // Only names directly in Resources are tested, with their last extension removed. With a
        // package "main", "main.json" is refused but "ui/main.json" passes.
        if (resource.name.find('/') == std::string::npos &&
            reserved.contains(fs::path(resource.name).stem().string())) {
            throw ContentBuildError("'" + resource.file.string() + "' has a name the build writes itself");
        }
    }
}

// A loose resources_config.json lets the source tree run as it is; the build writes its own
// and keeps only the loose tables it names, each of which must be shipped beside it.
std::vector<std::string> TakeLooseTables(std::vector<LooseResource>& resources) {
    const std::string configName = std::string(ResConfig::RES_CONFIG_NAME) + ".json";
    auto config = std::find_if(resources.begin(), resources.end(),
                               [&](const LooseResource& resource) { return resource.name == configName; });
    // Without a loose configuration there are no tables to keep, and the resources stay as they
    // are.
    if (config == resources.end()) return {};
    auto data = ResConfigData::Parse(ReadSourceFile(config->file));
    if (!data) throw ContentBuildError("'" + config->file.string() + "' is not a resource configuration");
    for (const auto& table : data->packages) {
        const bool shipped =
            std::any_of(resources.begin(), resources.end(),
                        [&](const LooseResource& resource) { return resource.name == table + ".bytes"; });
        if (!shipped)
            throw ContentBuildError("'" + config->file.string() + "' lists '" + table +
                                    "', but there is no Resources/" + table + ".bytes");
    }
    // Taken out so that it is not handled as an ordinary loose resource. This has to come last,
    // because erase invalidates config, which the messages above still use.
    resources.erase(config);
    return data->packages;
}

}  // namespace

std::int16_t AssetTypeCodeForFile(std::string_view fileName) {
    static const std::map<std::string, std::int16_t> codes = {
        {".prefab", 1},      {".wav", 2},  {".ogg", 2}, {".mp3", 2}, {".sprite", 3}, {".scene", 4},
        {".spriteatlas", 5}, {".mesh", 6}, {".png", 7}, {".jpg", 7}, {".jpeg", 7},
    };
    // Only the last extension counts, in any letter case: "Icon.PNG" gives 7. A name with an
    // unlisted extension or none at all gives 8.
    auto code = codes.find(AsciiLower(fs::path(fileName).extension().string()));
    return code == codes.end() ? std::int16_t{8} : code->second;
}

std::string AsyncArchiveName(std::string_view fullName, std::string_view nickName, std::string_view md5) {
    std::string name(fullName);
    // An empty nick name would be found at every position, the end included, so with a non-empty
    // md5 the loop below would never finish.
    if (nickName.empty()) return name;
    // Each search resumes behind the inserted md5, so text inside the digest is never replaced in
    // turn. "main/ui.ab" with nick name "ui" and md5 "9f" becomes "main/9f.ab".
    for (auto at = name.find(nickName); at != std::string::npos; at = name.find(nickName, at + md5.size())) {
        name.replace(at, nickName.size(), md5);
    }
    return name;
}

SourceTree SourceTree::Read(const fs::path& root) {
    try {
        if (!fs::is_directory(root))
            throw ContentBuildError("source tree '" + root.string() + "' is not a folder");
        SourceTree tree;
        tree.buildConfigFile = root / "build_config.json";
        // The parsed document is dropped; the call only makes sure that the file can be read and
        // holds a JSON object.
        ReadJsonObject(tree.buildConfigFile);
        tree.settings = ReadSettings(root / "content.json");
        // The Resources folder is optional, whereas a tree without a packages folder is refused
        // below.
        if (fs::is_directory(root / "Resources")) {
            for (auto& [name, file] : ListFiles(root / "Resources")) tree.resources.push_back({name, file});
        }
        const fs::path packages = root / "packages";
        if (!fs::is_directory(packages))
            throw ContentBuildError("source tree '" + root.string() + "' has no packages folder");
        for (const fs::path& entry : ListEntries(packages)) {
            if (!fs::is_directory(entry)) {
                throw ContentBuildError("'" + entry.string() +
                                        "' does not belong in packages/ (a package is a folder)");
            }
            tree.packages.push_back(ReadPackage(entry));
        }
        // Must run before CheckReservedNames: it removes the loose resource configuration, whose
        // name is reserved and would otherwise be refused there.
        tree.looseTables = TakeLooseTables(tree.resources);
        CheckDependencies(tree.packages);
        CheckNickNames(tree.packages);
        CheckReservedNames(tree.resources, tree.packages);
        return tree;
    } catch (const fs::filesystem_error& error) {
        // File system failures from the helpers above end up here, so that callers get them as
        // ContentBuildError too.
        throw ContentBuildError(std::string("cannot read the source tree: ") + error.what());
    }
}

}  // namespace zef
