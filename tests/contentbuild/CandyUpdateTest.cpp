// Making a hot update between two packed builds of the kit's source tree, and checking one.
#include "contentbuild/CandyUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "ContentBuildKit.h"
#include "contentbuild/ContentPacker.h"
#include "contentbuild/SourceTree.h"
#include "hotupdate/ProjectManifest.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Keeps two source trees: "old-src", packed at once as the old build, and "src", which a test may
// still edit because Make() packs it only when called.
class CandyUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteSourceTree(mDir, "old-src");
        PackContent({mDir / "old-src", old()});
        test::WriteSourceTree(mDir);
        mDir.Write("src/content.json", R"({"version":"2.10.4","platform":"linux","gid":"g7"})");
        // Only the common/shared archive gets other contents. Nothing under ui/main changes, so
        // tests can tell a shipped archive from one a device takes from its old build.
        mDir.Write("src/packages/common/shared/Text.lua", "return 'changed'\n");
    }
    fs::path old() const { return mDir / "old"; }
    fs::path next() const { return mDir / "next"; }
    fs::path update() const { return mDir / "update"; }
    // Can be called again in one test, since the pack replaces the earlier build in next(). Errors
    // from the pack and from MakeUpdate both reach the caller.
    UpdateSummary Make() {
        PackContent({mDir / "src", next()});
        return MakeUpdate(next(), old(), update());
    }
    std::vector<std::string> Problems() const { return VerifyUpdate(update(), old()).problems; }

    test::TempDir mDir;
};

TEST_F(CandyUpdateTest, HoldsTheChangedFilesInCandyFormAndAManifestOfEverything) {
    const UpdateSummary summary = Make();
    EXPECT_EQ(summary.version, "2.10.4");
    const auto manifest = ProjectManifest::Parse(ReadFile(update() / "project.manifest")).GetDataDict();
    // Both tables, both archives under both names, and the configuration.
    EXPECT_EQ(manifest.size(), 7u);
    EXPECT_EQ(summary.files, 7u);
    EXPECT_TRUE(manifest.contains("ui/ui.bytes"));
    EXPECT_TRUE(manifest.contains("ui/main.ab"));
    EXPECT_TRUE(fs::exists(update() / "common/shared.ab"));
    EXPECT_TRUE(fs::exists(update() / "common/common.bytes"));  // it names the archive's new hash
    // The ui package did not change, so its files are listed in the manifest but not shipped. A
    // device has them in the old build.
    EXPECT_FALSE(fs::exists(update() / "ui/main.ab"));
    EXPECT_FALSE(fs::exists(update() / "ui/ui.bytes"));
    const auto config = nlohmann::json::parse(ReadFile(update() / "resources_config.json"));
    EXPECT_EQ(config["complete"], true);
    EXPECT_EQ(config["cloudPackages"], config["packages"]);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(CandyUpdateTest, AChangedLooseResourceIsRefusedByName) {
    mDir.Write("src/Resources/data/info.json", R"({"loose":false})");
    try {
        Make();
        // Reached only if Make() did not throw. FAIL() also returns from the test, so the check
        // after the catch block runs only for a refused update.
        FAIL() << "made an update";
    } catch (const ContentBuildError& error) {
        EXPECT_NE(std::string(error.what()).find("Resources/data/info.json"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(update()));
}

TEST_F(CandyUpdateTest, AnExistingFolderIsReplacedOnlyWhenItIsAnUpdate) {
    mDir.Write("update/notes.txt", "mine");
    EXPECT_THROW(Make(), ContentBuildError);
    EXPECT_EQ(ReadFile(update() / "notes.txt"), "mine");
    // The folder itself stays, now empty, and an empty folder may be filled.
    fs::remove(update() / "notes.txt");
    Make();
    EXPECT_NO_THROW(MakeUpdate(next(), old(), update()));  // over its own output
}

TEST_F(CandyUpdateTest, VerifyNamesWhatADeviceCouldNotComplete) {
    Make();
    struct Case {
        std::string name;
        std::function<void()> damage;
        std::string problem;
    };
    // Each damage works on a freshly made update or old build. The problem text is only the part
    // of the message that must appear.
    const Case cases[] = {
        {"a file the old build lacks", [&] { fs::remove(update() / "common/shared.ab"); },
         "common/shared.ab is neither in the update nor"},
        {"an old build that changed", [&] { mDir.Write("old/StreamingAssets/ui/main.ab", "x"); },
         "ui/main.ab is neither in the update nor"},
        {"a configuration not complete",
         [&] {
             // The same version and packages but no "complete" key, so a missing mark has to count
             // as not complete.
             mDir.Write("update/resources_config.json",
                        R"({"version":"2.10.4","cloudPackages":["common","ui"]})");
         },
         "resources_config.json is not marked complete"},
        {"another base",
         [&] { mDir.Write("update/resources_config.json", R"({"version":"3.0.0","complete":true})"); },
         "the base code of 3.0.0 differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A damage may hit the update or the old build, so both are made again for each case.
        // next() is never damaged and is reused from the Make() above.
        fs::remove_all(update());
        fs::remove_all(old());
        PackContent({mDir / "old-src", old()});
        MakeUpdate(next(), old(), update());
        c.damage();
        const auto problems = Problems();
        // One damage may cause several problems, so it is enough that one of them holds the
        // expected text.
        const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
            return problem.find(c.problem) != std::string::npos;
        });
        EXPECT_TRUE(named) << (problems.empty() ? "no problem" : problems.front());
    }
}

}  // namespace
}  // namespace zef
