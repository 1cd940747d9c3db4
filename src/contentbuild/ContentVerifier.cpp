#include "contentbuild/ContentVerifier.h"

#include "engine/app/ContainedName.h"
#include "contentbuild/BuildFiles.h"
#include "contentbuild/SourceTree.h"
#include "hotupdate/ProjectManifest.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

ProjectManifest ReadManifest(const fs::path& dir) {
    const fs::path file = dir / ProjectManifest::FILE_NAME;
    if (!fs::is_regular_file(file)) throw ContentBuildError("'" + dir.string() + "' has no project.manifest");
    try {
        ProjectManifest::RequireReadableSize(fs::file_size(file), file.string());
        return ProjectManifest::Parse(ReadSourceFile(file));
    } catch (const ManifestError& error) {
        throw ContentBuildError("'" + file.string() + "': " + error.what());
    }
}

}  // namespace

VerifyResult VerifyContentBuild(const fs::path& dir, const BuildProgressCallback& progress) {
    const auto start = std::chrono::steady_clock::now();
    const ProjectManifest manifest = ReadManifest(dir);
    VerifyResult result;
    result.listed = manifest.DataList.size();
    // A manifest without entries proves nothing; the check itself says so.
    result.complete = !manifest.DataList.empty() || CheckResPathCompleteByManifest(dir.string(), &manifest);
    // One entry per check, so progress can be shown between files.
    for (auto file = manifest.DataList.rbegin(); file != manifest.DataList.rend() && result.complete;
         ++file) {
        ProjectManifest single;
        single.DataList.push_back(*file);
        result.complete = CheckResPathCompleteByManifest(dir.string(), &single);
        ++result.checked;
        if (!result.complete) {
            result.firstDifference = file->Name;
            // A name that would leave the folder is a difference, never looked up.
            result.missing = engine::IsContainedName(file->Name) && !fs::is_regular_file(dir / file->Name);
        }
        if (progress) progress(BuildProgress{result.checked, manifest.DataList.size(), file->Name});
    }
    result.elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return result;
}

}  // namespace zef
