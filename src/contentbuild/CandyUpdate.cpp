/*
 * Compares two content builds by the digests in their manifests and writes the difference as an
 * update folder, or checks such a folder against the old build. BuildContent::Read loads a build
 * and maps its files to candy names. MakeUpdate reads both builds, runs its refusals, fills a
 * staging folder and commits it last. VerifyUpdate starts from the finished folder instead, hashes
 * the files themselves and collects what is wrong. Both sides must agree on the naming:
 * ShippedNameOf undoes the mapping that BuildContent::Read makes.
 */
#include "contentbuild/CandyUpdate.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "contentbuild/BuildFiles.h"
#include "contentbuild/SourceTree.h"
#include "engine/app/ContainedName.h"
#include "hotupdate/ManifestSignature.h"
#include "hotupdate/ProjectManifest.h"
#include "res/ResConfig.h"
#include "util/BuildConfig.h"
#include "util/MD5.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

const std::string kConfigFile = std::string(ResConfig::RES_CONFIG_NAME) + ".json";
// The trailing slash belongs to the prefix: it keeps names such as "ResourcesOld/x" from matching,
// and cutting off the prefix leaves a relative name.
const std::string kResources = "Resources/";
const std::string kStreamingAssets = "StreamingAssets/";

ProjectManifest ReadManifest(const fs::path& folder) {
    const fs::path file = folder / ProjectManifest::FILE_NAME;
    if (!fs::is_regular_file(file))
        throw ContentBuildError("'" + folder.string() + "' has no project.manifest");
    try {
        ProjectManifest manifest = ProjectManifest::Parse(ReadSourceFile(file));
        manifest.GetDataDict();  // a repeated name is a broken manifest
        return manifest;
    } catch (const ManifestError& error) {
        throw ContentBuildError("'" + file.string() + "': " + error.what());
    }
}

ResConfigData ReadConfig(const fs::path& file) {
    auto data = ResConfigData::Parse(ReadSourceFile(file));
    if (!data) throw ContentBuildError("'" + file.string() + "' is not a resource configuration");
    return *data;
}

// Building a ResConfig is what works out the base code. Its error is turned into ContentBuildError
// so that the message names the file or folder at fault.
std::int32_t BaseCodeOf(const ResConfigData& config, const fs::path& where) {
    try {
        return ResConfig(config).baseCode;
    } catch (const ResConfigError& error) {
        throw ContentBuildError("'" + where.string() + "': " + error.what());
    }
}

// The old build's file a device takes for the candy file `name`.
std::string ShippedNameOf(const std::string& name, const std::vector<std::string>& packages) {
    // With the package "ui", "ui/ui.bytes" gives "Resources/ui.bytes", while "ui/icons.ab" matches
    // no table and gives "StreamingAssets/ui/icons.ab".
    for (const std::string& package : packages)
        if (name == package + "/" + package + ".bytes") return kResources + package + ".bytes";
    return kStreamingAssets + name;
}

// A content build as the candy folder would hold it.
struct BuildContent {
    fs::path root;
    ResConfigData config;
    std::int32_t baseCode = 0;
    std::map<std::string, FileData> files;          // build name -> entry of its manifest
    std::map<std::string, std::string> candyFiles;  // candy name -> build name
    std::vector<std::string> looseResources;        // build names

    // Loads the configuration before sorting the files, because IsBuildOwned needs the package
    // list to tell tables from loose resources. Each file of the manifest ends up in candyFiles,
    // in looseResources or, if it is neither, only in files.
    static BuildContent Read(const fs::path& root) {
        BuildContent build;
        build.root = root;
        const fs::path configFile = root / kResources / kConfigFile;
        if (!fs::is_regular_file(configFile))
            throw ContentBuildError("'" + root.string() + "' is not a content build: it has no " +
                                    kResources + kConfigFile);
        build.config = ReadConfig(configFile);
        build.baseCode = BaseCodeOf(build.config, configFile);
        for (const FileData& file : ReadManifest(root).DataList) build.files[file.Name] = file;
        for (const std::string& package : build.config.packages) {
            // The package name becomes both a folder and a file name below, so a slash or a path
            // leading outside is refused before it is used.
            if (!engine::IsContainedName(package) || package.find('/') != std::string::npos)
                throw ContentBuildError("'" + configFile.string() + "' names the package '" + package + "'");
            // The table is entered whether or not the manifest lists it; if it does not, Entry
            // throws when MakeUpdate asks for it.
            build.candyFiles[package + "/" + package + ".bytes"] = kResources + package + ".bytes";
        }
        for (const auto& [name, file] : build.files) {
            if (name.starts_with(kStreamingAssets)) {
                // "StreamingAssets/ui/icons.ab" becomes "ui/icons.ab".
                build.candyFiles[name.substr(kStreamingAssets.size())] = name;
            } else if (name.starts_with(kResources) && !IsBuildOwned(build, name)) {
                build.looseResources.push_back(name);
            }
        }
        return build;
    }

    // The configurations and tables the build writes itself; build_config is the app's own.
    static bool IsBuildOwned(const BuildContent& build, const std::string& name) {
        if (name == kResources + kConfigFile || name == kResources + "build_config.json") return true;
        return std::any_of(
            build.config.packages.begin(), build.config.packages.end(),
            [&](const std::string& package) { return name == kResources + package + ".bytes"; });
    }

    // Throws instead of returning an empty entry, so a file the configuration implies but the
    // manifest lacks stops the update.
    const FileData& Entry(const std::string& buildName) const {
        auto found = files.find(buildName);
        if (found == files.end())
            throw ContentBuildError("'" + root.string() + "' lists no " + buildName +
                                    " in its project.manifest");
        return found->second;
    }
    // Compares the digests of the two manifests without opening files. A name the other build
    // lacks counts as different, which makes new files part of the update.
    bool SameAs(const BuildContent& other, const std::string& buildName) const {
        auto found = other.files.find(buildName);
        return found != other.files.end() && found->second.Md5 == Entry(buildName).Md5;
    }
};

// Lists the packages twice, the second time as cloudPackages; VerifyUpdate later relies on that
// list to find the package tables. The ordered JSON type keeps the keys in the order written here,
// so equal configurations give equal text and digests.
std::string UpdateConfig(const ResConfigData& config) {
    nlohmann::ordered_json text = {{"version", config.version},   {"platform", config.platform},
                                   {"gid", config.gid},           {"complete", true},
                                   {"packages", config.packages}, {"cloudPackages", config.packages}};
    return text.dump();
}

void CheckUpdateOutput(const fs::path& output) {
    if (!fs::exists(output)) return;
    const bool isUpdate =
        fs::is_regular_file(output / ProjectManifest::FILE_NAME) && fs::is_regular_file(output / kConfigFile);
    // is_directory is tested first so that is_empty runs only on a folder. A folder with other
    // content counts as an update only if it has both the manifest and the configuration at its
    // top.
    if (!fs::is_directory(output) || (!fs::is_empty(output) && !isUpdate))
        throw ContentBuildError("update folder '" + output.string() +
                                "' is neither empty nor an update; it is left as it is");
}

// Runs from the broadest obstacle to the narrowest: base code, version, then single resources. All
// changed loose resources are gathered before throwing, so one run names them all.
void CheckUpdatable(const BuildContent& next, const BuildContent& old) {
    if (next.baseCode != old.baseCode) {
        throw ContentBuildError("the update's version " + next.config.version + " has the base code " +
                                std::to_string(next.baseCode) + " and the old build's " + old.config.version +
                                " has " + std::to_string(old.baseCode) +
                                ": no device with the old build could use it (a new base needs a new app)");
    }
    if (next.config.version == old.config.version)
        throw ContentBuildError("the update has the old build's version " + old.config.version +
                                "; devices would take it for the content they have");
    std::vector<std::string> loose;
    // A loose resource that is new in this build has no counterpart in the old one and counts as
    // changed too.
    for (const std::string& name : next.looseResources)
        if (!next.SameAs(old, name)) loose.push_back(name);
    if (!loose.empty()) {
        std::string names;
        for (const std::string& name : loose) names += (names.empty() ? "" : ", ") + name;
        throw ContentBuildError("loose built-in resources changed (" + names +
                                "): they ship with the app and cannot be updated; move them into a package");
    }
}

FileData EntryOf(const std::string& name, const std::string& bytes) {
    FileData entry;
    entry.Name = name;
    entry.Md5 = MD5::GetStringMd5(bytes).value_or("");
    // A float holds whole numbers exactly up to 16,777,216, so larger sizes may be rounded. The
    // checks in this code compare digests, not sizes.
    entry.Size = static_cast<float>(bytes.size());
    return entry;
}

// Takes its own copy of the list because it sorts it. Sorting by name makes the text independent
// of the order in which entries were added; MakeUpdate appends the configuration last.
std::string ManifestText(std::vector<FileData> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const FileData& a, const FileData& b) { return a.Name < b.Name; });
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FileData& entry : entries)
        list.push_back({{"Name", entry.Name}, {"Md5", entry.Md5}, {"Size", entry.Size}});
    return nlohmann::ordered_json{{"DataList", list}}.dump();
}

}  // namespace

namespace {

// Both paths as the file system resolves them (symbolic links and ".." followed).
bool IsSameOrInside(const fs::path& path, const fs::path& folder) {
    // weakly_canonical also accepts a path whose last parts do not exist yet, as an update folder
    // often does not.
    const fs::path inner = fs::weakly_canonical(fs::absolute(path));
    const fs::path outer = fs::weakly_canonical(fs::absolute(folder));
    // Compares whole path components, not characters: /w/src/up lies inside /w/src, but /w/src2
    // does not. Reaching the end of outer means that all of it is a prefix, which includes the two
    // paths being equal.
    auto [end, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

}  // namespace

void CheckUpdatePaths(const fs::path& source, const fs::path& newBuild, const fs::path& oldBuild,
                      const fs::path& updateDir) {
    // Compares resolved paths, so "build" and "./build" count as the same folder.
    if (fs::weakly_canonical(fs::absolute(oldBuild)) == fs::weakly_canonical(fs::absolute(newBuild)))
        throw ContentBuildError("--update-from '" + oldBuild.string() +
                                "' is the output: packing would replace the old build the update is made from");
    if (IsSameOrInside(updateDir, source))
        throw ContentBuildError("--update '" + updateDir.string() + "' lies inside the source tree '" +
                                source.string() + "'");
}

// The refusals come before the staging folder is made. An exception after that unwinds through its
// destructor, which removes the half-written folder and leaves an existing update as it was.
UpdateSummary MakeUpdate(const fs::path& newBuild, const fs::path& oldBuild, const fs::path& updateDir) {
    try {
        const BuildContent next = BuildContent::Read(newBuild);
        const BuildContent old = BuildContent::Read(oldBuild);
        CheckUpdatable(next, old);
        CheckUpdateOutput(updateDir);

        StagingFolder staging(updateDir);
        UpdateSummary summary{next.config.version};
        std::vector<FileData> entries;
        for (const auto& [candyName, buildName] : next.candyFiles) {
            FileData entry = next.Entry(buildName);
            entry.Name = candyName;
            // Unchanged files are listed as well, since the manifest describes the full content;
            // only changed ones are written. With three candy files of which one differs, the
            // manifest gets four entries including the configuration, and changed ends at two.
            entries.push_back(entry);
            if (next.SameAs(old, buildName)) continue;
            const std::string bytes = ReadSourceFile(newBuild / buildName);
            // SameAs trusted the manifest, so the bytes are hashed again here. A file edited after
            // packing would otherwise be published under a digest it does not have.
            if (MD5::GetStringMd5(bytes) != entry.Md5)
                throw ContentBuildError("'" + (newBuild / buildName).string() +
                                        "' does not match its manifest");
            WriteBuildFile(staging.path() / candyName, bytes);
            ++summary.changed;
        }
        // Must be tested before the configuration is counted below, as that one is written for
        // every update.
        if (summary.changed == 0)
            throw ContentBuildError(
                "the content is identical to the old build's: there is nothing to update");
        const std::string config = UpdateConfig(next.config);
        WriteBuildFile(staging.path() / kConfigFile, config);
        // The digest is taken from the new text and not from the build's manifest, because the
        // update's configuration differs from the one the build ships.
        entries.push_back(EntryOf(kConfigFile, config));
        ++summary.changed;
        summary.files = entries.size();
        // Written last, when the entries are complete. It does not list itself, so summary.files
        // leaves it out.
        WriteBuildFile(staging.path() / ProjectManifest::FILE_NAME, ManifestText(std::move(entries)));
        staging.Commit();
        return summary;
    } catch (const fs::filesystem_error& error) {
        // Callers then need to handle only ContentBuildError, also when creating or renaming
        // folders fails.
        throw ContentBuildError(std::string("cannot write the update: ") + error.what());
    }
}

// Collects problems instead of stopping at the first, so one run shows them together. A missing
// configuration ends the check early because the later steps need its version and packages; a
// missing or broken manifest still throws from ReadManifest.
UpdateCheck VerifyUpdate(const fs::path& updateDir, const fs::path& oldBuild) {
    const BuildContent old = BuildContent::Read(oldBuild);
    UpdateCheck check;
    const fs::path configFile = updateDir / kConfigFile;
    std::optional<ResConfigData> config;
    if (fs::is_regular_file(configFile)) config = ResConfigData::Parse(ReadSourceFile(configFile));
    if (!config) {
        check.problems.push_back("no readable " + kConfigFile);
        return check;
    }
    const ProjectManifest manifest = ReadManifest(updateDir);
    check.files = manifest.DataList.size();
    if (!config->complete) check.problems.push_back(kConfigFile + " is not marked complete");
    if (BaseCodeOf(*config, configFile) != old.baseCode)
        check.problems.push_back("the base code of " + config->version + " differs from the old build's " +
                                 old.config.version);
    if (config->version == old.config.version)
        check.problems.push_back("the version " + config->version + " is the old build's");

    std::size_t inFolder = 0;
    bool listsConfig = false;
    for (const FileData& entry : manifest.DataList) {
        listsConfig = listsConfig || entry.Name == kConfigFile;
        // Must come before the name is joined to a folder and opened, as a name like "../x" would
        // reach a file elsewhere.
        if (!engine::IsContainedName(entry.Name)) {
            check.problems.push_back("the manifest names '" + entry.Name + "' outside the folder");
            continue;
        }
        if (fs::exists(updateDir / entry.Name)) {
            ++inFolder;
            // A file in the folder is judged by its own digest alone; a wrong one is not looked up
            // in the old build.
            if (MD5::BuildFileMd5(updateDir / entry.Name) != entry.Md5)
                check.problems.push_back(entry.Name + " does not match its digest");
            continue;
        }
        const std::string shipped = ShippedNameOf(entry.Name, config->cloudPackages);
        // The old manifest must list the file, and the file on disk is hashed as well, so a build
        // damaged after packing is noticed.
        if (!old.files.contains(shipped) || MD5::BuildFileMd5(oldBuild / shipped) != entry.Md5) {
            check.problems.push_back(entry.Name +
                                     " is neither in the update nor, with its digest, in the old build");
            continue;
        }
        ++check.fromOldBuild;
    }
    if (!listsConfig) check.problems.push_back("the manifest does not list " + kConfigFile);
    for (const std::string& package : config->cloudPackages)
        if (!manifest.GetDataDict().contains(package + "/" + package + ".bytes"))
            check.problems.push_back("the manifest lacks the table of the package " + package);
    // The configuration itself is normally one of the files found in the folder, so a count of one
    // means that no content came with it.
    if (inFolder <= 1) check.problems.push_back("nothing but the configuration differs from the old build");
    // A build that carries a public key takes only updates its key signed.
    const fs::path buildConfig = oldBuild / "Resources/build_config.json";
    if (fs::is_regular_file(buildConfig)) {
        const std::string key = BuildConfigData::Parse(ReadSourceFile(buildConfig)).updatePublicKey;
        // An empty key means the old build asks for no signature.
        if (!key.empty())
            if (auto refusal = SignatureRefusal(updateDir, key)) check.problems.push_back(*refusal);
    }
    return check;
}

}  // namespace zef
