/*
 * Compares the files a manifest lists with what lies on disk. VerifyContentBuild loads the
 * manifest through ReadManifest, then passes its entries one at a time to CheckFile, which tests
 * name, type and size before it turns to the digest. An entry that fails lands in the missing or
 * the differing list, and the two lists together decide whether the result is complete.
 */
#include "contentbuild/ContentVerifier.h"

#include "engine/app/ContainedName.h"
#include "contentbuild/BuildFiles.h"
#include "contentbuild/SourceTree.h"
#include "engine/log/EngineLog.h"
#include "hotupdate/ProjectManifest.h"
#include "util/Format.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

ProjectManifest ReadManifest(const fs::path& dir) {
    const fs::path file = dir / ProjectManifest::FILE_NAME;
    if (!fs::is_regular_file(file)) throw ContentBuildError("'" + dir.string() + "' has no project.manifest");
    // The size limit is applied before the content is read. A ManifestError from either call
    // becomes a ContentBuildError that names the file.
    try {
        ProjectManifest::RequireReadableSize(fs::file_size(file), file.string());
        return ProjectManifest::Parse(ReadSourceFile(file));
    } catch (const ManifestError& error) {
        throw ContentBuildError("'" + file.string() + "': " + error.what());
    }
}

enum class FileState { Matches, Missing, Differs };

FileState CheckFile(const fs::path& dir, const FileData& file) {
    // A name that would leave the folder is a difference, never looked up.
    if (!engine::IsContainedName(file.Name)) return FileState::Differs;
    const fs::path path = dir / file.Name;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    auto refuse = [&](FileState state, const char* why) {
        engine::EngineLog::Warning(Format("[HotCandy] md5 验证失败! file: {0} -> {1} ({2})", file.Name, dir.string(), why));
        return state;
    };
    if (!fs::exists(status)) return refuse(FileState::Missing, "missing");
    if (!fs::is_regular_file(status)) return refuse(FileState::Differs, "not a regular file");
    // The size is compared as a float, which holds whole numbers exactly up to 16777216; 16777217
    // rounds to that same value, so for larger files the digest check below has the last word. If
    // file_size fails, the error test refuses the file whatever value came back.
    if (static_cast<float>(fs::file_size(path, error)) != file.Size || error) {
        return refuse(FileState::Differs, "not the listed size");
    }
    // A manifest holding just this entry lets the shared check run on one file.
    ProjectManifest single;
    single.DataList.push_back(file);
    return CheckResPathCompleteByManifest(dir.string(), &single) ? FileState::Matches : FileState::Differs;
}

}  // namespace

VerifyResult VerifyContentBuild(const fs::path& dir, const BuildProgressCallback& progress) {
    const auto start = std::chrono::steady_clock::now();
    const ProjectManifest manifest = ReadManifest(dir);
    VerifyResult result;
    result.listed = manifest.DataList.size();
    // A manifest without entries proves nothing; the check itself says so.
    if (manifest.DataList.empty()) CheckResPathCompleteByManifest(dir.string(), &manifest);
    // One entry per check, so progress can be shown between files.
    for (auto file = manifest.DataList.rbegin(); file != manifest.DataList.rend(); ++file) {
        switch (CheckFile(dir, *file)) {
            case FileState::Matches: break;
            case FileState::Missing: result.missing.push_back(file->Name); break;
            case FileState::Differs: result.differing.push_back(file->Name); break;
        }
        ++result.checked;
        if (progress) progress(BuildProgress{result.checked, manifest.DataList.size(), file->Name});
    }
    // An empty manifest leaves both lists empty, so listed > 0 is what keeps it from counting as
    // complete.
    result.complete = result.listed > 0 && result.missing.empty() && result.differing.empty();
    result.elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return result;
}

}  // namespace zef
