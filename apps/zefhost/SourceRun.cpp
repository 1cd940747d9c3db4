#include "SourceRun.h"

#include <stdexcept>
#include <system_error>
#include <string_view>

#include "contentbuild/ArchiveMemo.h"
#include "contentbuild/BuildFiles.h"
#include "contentbuild/SourceTree.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "lua/LuaSyntax.h"
#include "util/MD5.h"

namespace zef::app {

namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A file of the tree as its author knows it: relative to the tree's root.
std::string Shown(const fs::path& file, const fs::path& root) {
    return fs::relative(file, root).generic_string();
}

// Scripts compile and templates read, or the file (and line) at fault is named.
void CheckFile(const fs::path& file, const fs::path& root) {
    const std::string name = file.filename().string();
    if (EndsWith(name, ".lua")) {
        const std::string shown = Shown(file, root);
        if (auto error = lua::SyntaxError(ReadSourceFile(file), "@" + shown)) throw ContentBuildError(*error);
    } else if (EndsWith(name, ".template.json")) {
        try {
            engine::ParseTemplateNode(ReadSourceFile(file));
        } catch (const std::runtime_error& error) {
            throw ContentBuildError(Shown(file, root) + ": " + error.what());
        }
    }
}

void CheckScriptsAndTemplates(const SourceTree& tree, const fs::path& root) {
    for (const auto& resource : tree.resources) CheckFile(resource.file, root);
    for (const auto& package : tree.packages) {
        for (const auto& archive : package.archives) {
            for (const auto& asset : archive.assets) CheckFile(asset.file, root);
        }
    }
}

// The cache folder is the run's alone: anything in it but the build and its memo is what a
// pack that was stopped left behind (its staging folders, temporary files).
void ClearDebris(const fs::path& cache, const fs::path& build) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(cache, error)) {
        const std::string name = entry.path().filename().string();
        if (name == build.filename() || name == ArchiveMemo::File(build).filename()) continue;
        fs::remove_all(entry.path(), error);
    }
}

std::string CacheName(const fs::path& source) {
    const std::string path = fs::weakly_canonical(fs::absolute(source)).string();
    const std::string digest = MD5::GetStringMd5(path).value_or("");
    return source.filename().string() + "-" + digest.substr(0, 12);
}

}  // namespace

bool IsSourceTree(const fs::path& folder) {
    return fs::is_regular_file(folder / "build_config.json") && fs::is_regular_file(folder / "content.json");
}

SourceBuild::SourceBuild(fs::path source, const fs::path& dataFolder)
    : mSource(fs::absolute(std::move(source)).lexically_normal()),
      mBuild(fs::absolute(dataFolder) / "source-builds" / CacheName(mSource) / "build") {}

PackSummary SourceBuild::Update() const {
    CheckScriptsAndTemplates(SourceTree::Read(mSource), mSource);
    fs::create_directories(mBuild.parent_path());
    ClearDebris(mBuild.parent_path(), mBuild);
    return PackContent(PackOptions{.source = mSource, .output = mBuild, .encrypt = false, .incremental = true});
}

}  // namespace zef::app
