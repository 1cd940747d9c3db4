/*
 * Packs a source tree into a content build: loose resources, one zip per archive, a table per
 * package, the configurations and a manifest with the digest of every other file. PackContent
 * checks the output folder, reads the tree, lets ContentBuilder write into a staging folder and
 * then commits it. Within a package the archives come before the table, because the table records
 * their hashes, and the manifest comes last because it lists what lies on disk. An incremental
 * pack copies archives from the previous output, which stays in place until the commit.
 */
#include "contentbuild/ContentPacker.h"

#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "contentbuild/ArchiveMemo.h"
#include "contentbuild/BuildFiles.h"
#include "contentbuild/NameClashes.h"
#include "contentbuild/SourceTree.h"
#include "engine/assets/AssetFormats.h"
#include "res/PackageData.h"
#include "res/ResConfig.h"
#include "util/MD5.h"
#include "util/XXTEA.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

constexpr std::int16_t kBundleTypeCode = 9;
// Every archive entry gets the same time (1980-01-01), so the same sources give the same
// archive bytes and therefore the same hash: caches keyed by it stay valid across builds.
constexpr zip_uint16_t kFixedDosDate = (0 << 9) | (1 << 5) | 1;

// Script and JSON texts; JSON files of engine asset kinds (templates, atlases, ...) are read by
// the engine's own decoders, which take plain files.
bool IsTextToEncrypt(const fs::path& file) {
    std::string extension = file.extension().string();
    // Lowers only the letters A to Z, independent of the locale: 'L' is 76 and becomes 108, 'l'.
    // So ".LUA" is treated like ".lua".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return (extension == ".lua" || extension == ".json") &&
           engine::assetformats::IsTextFile(file.filename().string());
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    // Walks path components, so /w/out2 is not inside /w/out, while a path counts as inside
    // itself. Both paths must already be in the same normal form.
    auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// Refuses an output that would replace the sources or something that is not a build.
void CheckOutputFolder(const fs::path& source, const fs::path& output) {
    const fs::path src = fs::weakly_canonical(fs::absolute(source)).lexically_normal();
    const fs::path out = fs::weakly_canonical(fs::absolute(output)).lexically_normal();
    // Both directions matter: an output within the sources would lie in the tree a later pack
    // reads, and sources within the output would vanish when the build replaces that folder.
    if (IsInside(out, src) || IsInside(src, out)) {
        throw ContentBuildError("output '" + output.string() + "' and source tree '" + source.string() +
                                "' must not contain each other");
    }
    // The build replaces its folder whole, which cannot be done to the folder the command runs in.
    const fs::path here = fs::current_path().lexically_normal();
    if (IsInside(here, out)) {
        throw ContentBuildError("output '" + output.string() +
                                "' is the folder the command runs in, or holds it; name a folder beside it");
    }
    if (!fs::exists(output)) return;
    if (!fs::is_directory(output))
        throw ContentBuildError("output '" + output.string() + "' is not a folder");
    const bool isBuild =
        fs::is_regular_file(output / "project.manifest") && fs::is_directory(output / "Resources");
    // An existing folder is replaced only if it is empty or has the manifest and the Resources
    // folder of an earlier build.
    if (!fs::is_empty(output) && !isBuild) {
        throw ContentBuildError("output '" + output.string() +
                                "' is neither empty nor a content build; it is left as it is");
    }
}

// Writes one build below mRoot. Call ReuseFrom, if at all, before Build; Build runs once, since
// its counters and memo only grow, and Memo is complete after it. The tree and the progress
// callback are held by reference and must outlive the builder.
class ContentBuilder {
  public:
    ContentBuilder(const SourceTree& tree, const fs::path& root, bool encrypt,
                   const BuildProgressCallback& progress)
        : mTree(tree), mRoot(root), mEncrypt(encrypt), mProgress(progress) {
        // One step for each resource and package, three for the two configurations and the
        // manifest, and below one for each archive. Four resources and two packages with three and
        // five archives give 4 + 2 + 3 + 8 = 17. A new Step call needs its share here.
        mTotal = tree.resources.size() + tree.packages.size() + 3;
        for (const auto& package : tree.packages) mTotal += package.archives.size();
    }

    // Archives with unchanged inputs are copied from `previous`, a build `memo` describes.
    void ReuseFrom(const fs::path& previous, const ArchiveMemo* memo) {
        mPrevious = previous;
        // Only the pointer is kept, so the memo must live until Build has returned.
        mPreviousMemo = memo;
    }
    const ArchiveMemo& Memo() const { return mMemo; }

    PackSummary Build() {
        for (const auto& resource : mTree.resources) {
            WriteBuildFile(mRoot / "Resources" / resource.name, ShippedBytes(resource.file));
            Step("Resources/" + resource.name);
        }
        for (const auto& package : mTree.packages) WritePackage(package);
        // build_config stays plain: it is read before anything can decrypt.
        WriteBuildFile(mRoot / "Resources" / "build_config.json", ReadSourceFile(mTree.buildConfigFile));
        Step("Resources/build_config.json");
        WriteBuildFile(mRoot / "Resources" / (std::string(ResConfig::RES_CONFIG_NAME) + ".json"),
                       ResourcesConfig());
        Step("Resources/resources_config.json");
        // Has to follow every other write, since a file added later would be missing from the
        // manifest.
        WriteManifest();
        Step("project.manifest");
        return mSummary;
    }

  private:
    // Resources and archive entries both get their bytes here, so the same rule decides what is
    // encrypted in either place.
    std::string ShippedBytes(const fs::path& file) const {
        std::string bytes = ReadSourceFile(file);
        return mEncrypt && IsTextToEncrypt(file) ? XXTEA::ZefResEncrypt(bytes) : bytes;
    }

    void Step(std::string item) {
        // Counts before reporting, so the callback sees 1 first and the total at the end.
        ++mDone;
        if (mProgress) mProgress(BuildProgress{mDone, mTotal, std::move(item)});
    }

    void WritePackage(const SourcePackage& package) {
        PackageData table(package.name);
        for (const auto& archive : package.archives) {
            const std::string md5 = WriteArchive(archive);
            table.AddAssetUnit(archive.fullName, archive.nickName, kBundleTypeCode, archive.depends, md5);
            // An asset depends on its own archive first and then on what that archive needs: for
            // an archive "a" with the dependencies "b" and "c", its assets get "a", "b", "c".
            std::vector<std::string> depends{archive.fullName};
            depends.insert(depends.end(), archive.depends.begin(), archive.depends.end());
            for (const auto& asset : archive.assets) {
                // The last argument is empty because the hash belongs to the archive; its own unit
                // above carries it.
                table.AddAssetUnit(asset.fullName, asset.nickName, asset.assetType, depends, "");
            }
            mSummary.assets += archive.assets.size();
            ++mSummary.archives;
            Step("StreamingAssets/" + archive.fullName);
        }
        WriteBuildFile(mRoot / "Resources" / (package.name + ".bytes"),
                       EncodePackageTable(table.GetSerializeData()));
        ++mSummary.packages;
        Step("Resources/" + package.name + ".bytes");
    }

    // Writes the archive under both names its loads read and gives its hash.
    std::string WriteArchive(const SourceArchive& archive) {
        const fs::path file = mRoot / "StreamingAssets" / archive.fullName;
        std::string fingerprint = ArchiveMemo::Fingerprint(archive, mEncrypt);
        if (!CopyUnchanged(archive, fingerprint, file)) WriteZip(file, archive);
        // The hash is taken from the finished file, so a copied and a newly zipped archive go the
        // same way from here on.
        auto md5 = MD5::BuildFileMd5(file);
        if (!md5) throw ContentBuildError("cannot read back '" + file.string() + "'");
        mMemo.Remember(archive.fullName, std::move(fingerprint), *md5);
        const std::string asyncName = AsyncArchiveName(archive.fullName, archive.nickName, *md5);
        // emplace keeps the first claim on a name. A second archive with the same hash may share
        // the file, but one with another hash would replace its content and is refused.
        if (auto [claimed, added] = mArchiveFiles.emplace(asyncName, *md5);
            !added && claimed->second != *md5) {
            throw ContentBuildError("archive '" + archive.fullName + "' would overwrite '" + asyncName + "'");
        }
        // With equal names the file is already in place, and copy_file fails when source and
        // target are the same file.
        if (asyncName != archive.fullName) {
            fs::copy_file(file, mRoot / "StreamingAssets" / asyncName, fs::copy_options::overwrite_existing);
        }
        return *md5;
    }

    // Copies the previous build's archive when it was made from the same inputs and still
    // has the digest it had then.
    bool CopyUnchanged(const SourceArchive& archive, const std::string& fingerprint, const fs::path& file) {
        if (mPreviousMemo == nullptr) return false;
        const auto digest = mPreviousMemo->DigestFor(archive.fullName, fingerprint);
        const fs::path previous = mPrevious / "StreamingAssets" / archive.fullName;
        // Without the test for an empty digest, a missing memo entry and an unreadable file would
        // compare as equal. The hash check also catches an output that was changed or rebuilt
        // since the memo was written.
        if (!digest || MD5::BuildFileMd5(previous) != digest) return false;
        fs::create_directories(file.parent_path());
        fs::copy_file(previous, file, fs::copy_options::overwrite_existing);
        ++mSummary.reusedArchives;
        return true;
    }

    void WriteZip(const fs::path& file, const SourceArchive& archive) const {
        fs::create_directories(file.parent_path());
        int error = 0;
        // ZIP_EXCL makes the open fail if the file exists, so an archive is never added to one
        // already written.
        zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
        if (zip == nullptr) throw ContentBuildError("cannot create the archive '" + file.string() + "'");
        // libzip reads the buffers only when the archive is closed.
        std::vector<std::string> contents;
        // libzip keeps pointers into these strings. Growing the vector would move them, and short
        // strings hold their bytes within themselves, so the pointers would dangle.
        contents.reserve(archive.assets.size());
        try {
            for (const auto& asset : archive.assets) {
                contents.push_back(ShippedBytes(asset.file));
                AddZipEntry(zip, asset.nickName, contents.back());
            }
        } catch (...) {
            // Frees the handle without writing the archive.
            zip_discard(zip);
            throw;
        }
        if (zip_close(zip) != 0) {
            // A failed zip_close leaves the handle open, so the reason must be copied before
            // zip_discard frees it.
            std::string reason = zip_strerror(zip);
            zip_discard(zip);
            throw ContentBuildError("cannot write the archive '" + file.string() + "': " + reason);
        }
    }

    static void AddZipEntry(zip_t* zip, const std::string& name, const std::string& bytes) {
        // The final 0 leaves the buffer with the caller, who must keep it until zip_close.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // has to be freed here.
            if (source != nullptr) zip_source_free(source);
            throw ContentBuildError("cannot add '" + name + "' to an archive: " + zip_strerror(zip));
        }
        // The date is 33: year 0 after 1980, month 1 as 32 and day 1 as 1.
        zip_file_set_dostime(zip, static_cast<zip_uint64_t>(index), 0, kFixedDosDate, 0);
    }

    std::string ResourcesConfig() const {
        // The loose tables come first and the packages follow in tree order. cloudPackages stays
        // empty in a full build, unlike in an update's configuration.
        nlohmann::ordered_json packages(mTree.looseTables);
        for (const auto& package : mTree.packages) packages.push_back(package.name);
        nlohmann::ordered_json config = {{"version", mTree.settings.version},
                                         {"platform", mTree.settings.platform},
                                         {"gid", mTree.settings.gid},
                                         {"complete", true},
                                         {"packages", packages},
                                         {"cloudPackages", nlohmann::ordered_json::array()}};
        return config.dump();
    }

    void WriteManifest() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(mRoot)) {
            // Lists what is on disk, so the second copies of archives under their asynchronous
            // names are included. The manifest is not, as it is written only afterwards.
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), mRoot));
        }
        // Directory iteration has no fixed order; sorting gives the same manifest for the same
        // files.
        std::sort(files.begin(), files.end());
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& name : files) {
            auto md5 = MD5::BuildFileMd5(mRoot / name);
            if (!md5) throw ContentBuildError("cannot read back '" + (mRoot / name).string() + "'");
            list.push_back(
                {{"Name", name.generic_string()}, {"Md5", *md5}, {"Size", fs::file_size(mRoot / name)}});
        }
        mSummary.files = files.size();
        WriteBuildFile(mRoot / "project.manifest", nlohmann::ordered_json{{"DataList", list}}.dump());
    }

    const SourceTree& mTree;
    fs::path mRoot;
    bool mEncrypt;
    const BuildProgressCallback& mProgress;
    std::size_t mDone = 0;
    std::size_t mTotal = 0;
    std::map<std::string, std::string> mArchiveFiles;  // asynchronous file name -> hash
    fs::path mPrevious;
    // Null means that every archive is zipped anew.
    const ArchiveMemo* mPreviousMemo = nullptr;
    ArchiveMemo mMemo;  // of the build being made
    PackSummary mSummary;
};

}  // namespace

PackSummary PackContent(const PackOptions& options, const BuildProgressCallback& progress) {
    try {
        CheckOutputFolder(options.source, options.output);
        const SourceTree tree = SourceTree::Read(options.source);
        StagingFolder staging(options.output);
        ContentBuilder builder(tree, staging.path(), options.encrypt, progress);
        // Declared here so that it outlives Build, which reads it through the builder's pointer.
        const ArchiveMemo previous = options.incremental ? ArchiveMemo::Read(options.output) : ArchiveMemo();
        if (options.incremental) builder.ReuseFrom(options.output, &previous);
        PackSummary summary = builder.Build();
        // Only now does the old output go; until here its archives could still be copied.
        staging.Commit();
        // Written after the commit, so a pack that fails leaves the memo of the build that is
        // still in place.
        if (options.incremental) builder.Memo().Write(options.output);
        summary.resources = tree.resources.size();
        // Name clashes are reported as warnings after the build is published; they do not stop it.
        summary.warnings = FindNameClashes(tree);
        return summary;
    } catch (const fs::filesystem_error& error) {
        throw ContentBuildError(std::string("cannot write the content build: ") + error.what());
    }
}

}  // namespace zef
