// Archives and the assets inside them (BundleRes, AssetRes), loaded through loaders and the
// resource manager from zip files made by the real zip tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ContentFoldersFixture.h"
#include "ResTestKit.h"
#include "engine/assets/ArchiveCache.h"
#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/assets/Texture2D.h"
#include "engine/loop/Player.h"
#include "res/AssetRes.h"
#include "res/BundleRes.h"
#include "res/PackageData.h"
#include "res/ResLoader.h"
#include "res/ResManager.h"
#include "support/ChildProcess.h"
#include "util/BuildConfig.h"
#include "util/MD5.h"

namespace zef {
namespace {

// Type numbers used in the package table below for templates and texts; the archives there carry
// 9.
constexpr std::int16_t kTemplateType = 1;
constexpr std::int16_t kTextType = 8;
constexpr std::string_view kTitleTemplate =
    R"({"name":"Title","components":[{"type":"LuaBehaviour","fields":{"LuaFilePath":"screens/title"}}]})";

using Files = std::map<std::string, std::string>;

// Fixture that builds two real archives and registers a package table describing them and their
// assets. Each archive lies on disk twice, under its full name for synchronous loads and under its
// hash for asynchronous ones, so a test can remove or spoil one route without the other. Resources
// are released and loaded as the player steps.
class ArchiveResTest : public test::ContentFoldersTest {
  protected:
    // The build configuration is read once per process; reading it before any test captures
    // the log keeps its one-time line out of the cases.
    static void SetUpTestSuite() { BuildConfig::Instance(); }

    void SetUp() override {
        ContentFoldersTest::SetUp();
        scriptsMd5 =
            MakeArchive("lua/scripts.ab", {{"application.lua", "return 'app'"},
                                           {"screens/title.template.json", std::string(kTitleTemplate)}});
        commonMd5 = MakeArchive("lua/common.ab", {{"shared.txt", "shared text"}});
        // Full names are the keys of the resource table, and nick names are the names of entries
        // inside the archives. Application.lua lists both archives although its bytes are only in
        // scripts.ab, so loading it must also open and hold common.ab. Only the archives carry a
        // hash.
        PackageSerializeData table{
            "lua",
            {Entry("lua/common.ab", "common", 9, {}, commonMd5),
             Entry("lua/common/shared.txt", "shared.txt", kTextType, {"lua/common.ab"}, ""),
             Entry("lua/scripts.ab", "scripts", 9, {}, scriptsMd5),
             Entry("lua/scripts/Application.lua", "application.lua", kTextType,
                   {"lua/scripts.ab", "lua/common.ab"}, ""),
             Entry("lua/scripts/screens/Title.template.json", "screens/title.template.json", kTemplateType,
                   {"lua/scripts.ab"}, "")}};
        manager().ResDatas().AddPackage(&table);
    }

    static AssetUnitPtr Entry(std::string fullName, std::string nickName, std::int16_t type,
                              std::vector<std::string> depends, std::string md5) {
        return std::make_shared<AssetUnit>(std::move(fullName), std::move(nickName), type, std::move(depends),
                                           std::move(md5));
    }

    // Zips `files` (stored, not compressed, so a test can find and spoil an entry's bytes) as
    // StreamingAssets/NAME, copies it under the hash name the asynchronous load reads, and
    // gives the hash.
    std::string MakeArchive(const std::string& name, const Files& files) const {
        // Lives only until the function returns; by then the zip file holds the contents.
        const test::TempDir staging;
        for (const auto& [entry, text] : files) staging.Write(entry, text);
        const std::filesystem::path archive = streaming() / name;
        std::filesystem::create_directories(archive.parent_path());
        // Changing into the staging folder first keeps the entry names relative, such as
        // screens/title.template.json. -0 stores without compressing, -X leaves out extra file
        // attributes and -r takes in subfolders.
        test::ChildProcess zip(
            {"sh", "-c",
             "cd '" + staging.path().string() + "' && zip -q -0 -X -r '" + archive.string() + "' ."});
        // An ASSERT cannot be used here, because it returns without a value and this function
        // gives a string.
        EXPECT_EQ(zip.Wait(), 0) << "zip " << name;
        // The same hash goes into the package table and into the copy's file name, which is how
        // the two are matched.
        const std::string md5 = MD5::BuildFileMd5(archive).value_or("");
        std::filesystem::copy_file(archive, archive.parent_path() / (md5 + ".ab"));
        return md5;
    }

    ResManager& manager() { return *ResManager::Instance(); }
    // Gives null both when the table has no such resource and when the resource is not an archive.
    BundleRes* bundle(const std::string& name) { return dynamic_cast<BundleRes*>(manager().FindRes(name)); }
    // Runs at most 100 frames of 1/60 second. The condition is tested before each step, so one
    // that already holds costs no frame, and it is tested once more at the end, so it must
    // tolerate repeated calls. A failed ASSERT here leaves only this helper, not the calling test.
    void StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 100 && !done(); ++frame) player.Step(1.0 / 60);
        ASSERT_TRUE(done()) << "not done after 100 frames";
    }

    engine::Player player;
    std::string scriptsMd5;
    std::string commonMd5;
};

TEST_F(ArchiveResTest, SyncLoadOpensEveryArchiveFirstAndResolvesNickAndFullNames) {
    ResLoader loader;
    // The request differs in case from the nick name application.lua and must still find it.
    const auto script = loader.LoadTextAsset("Application.lua");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->text(), "return 'app'");
    EXPECT_EQ(loader.LoadTextAsset("lua/scripts/Application.lua"), script) << "full name, same object";
    for (const char* name : {"lua/scripts.ab", "lua/common.ab"}) {
        ASSERT_NE(bundle(name), nullptr) << name;
        EXPECT_EQ(bundle(name)->State(), ResState::Ready) << name;
        // While loading, the asset holds its archives as well; a count of 1 shows it has given
        // them back.
        EXPECT_EQ(bundle(name)->RefCount(), 1) << name << ": the loader's reference only";
    }
    // One asset and its two archives. Asking again by full name added nothing.
    EXPECT_EQ(loader.HeldCount(), 3u);

    const auto title = loader.LoadSceneObject("screens/title.template.json");
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->root().components.size(), 1u);
    EXPECT_EQ(title->root().components[0].type, "LuaBehaviour");
    // The type mismatch gives null without an error line, since the check below covers this call
    // too.
    EXPECT_EQ(loader.LoadSceneObject("application.lua"), nullptr) << "a text is not a template";
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());
}

TEST_F(ArchiveResTest, AsyncLoadReadsHashNamesAndHoldsArchivesWhileAssetsLoad) {
    // Only the hash names are there: the asynchronous load must not need the full names.
    std::filesystem::remove(streaming() / "lua/scripts.ab");
    std::filesystem::remove(streaming() / "lua/common.ab");
    ResLoader loader;
    loader.AddToLoad("application.lua");
    bool finished = false;
    loader.LoadAsync([&finished] { finished = true; });
    // The callback must not run inside LoadAsync, even though nothing has been stepped yet.
    EXPECT_FALSE(finished);

    // The peak has to be sampled during the load, because the count is back to 1 once it has
    // finished.
    int mostHolds = 0;
    StepUntil([&] {
        // Counts only in frames where the asset itself is loading; before that, just the loader
        // holds the archive.
        if (const IRes* asset = manager().FindRes("lua/scripts/Application.lua");
            asset && asset->State() == ResState::Loading && bundle("lua/common.ab")) {
            mostHolds = std::max(mostHolds, bundle("lua/common.ab")->RefCount());
        }
        return finished;
    });
    EXPECT_EQ(mostHolds, 2) << "the loader's reference and the loading asset's";
    EXPECT_EQ(bundle("lua/common.ab")->RefCount(), 1);
    EXPECT_EQ(bundle("lua/scripts.ab")->State(), ResState::Ready);
    // Fetched from the manager by full name, as the callback carries no asset.
    ASSERT_NE(manager().GetAsset<engine::TextAsset>("lua/scripts/Application.lua"), nullptr);
    EXPECT_EQ(manager().GetAsset<engine::TextAsset>("lua/scripts/Application.lua")->text(), "return 'app'");
    // The versioned request keeps the archive in the cache, under its nick name.
    EXPECT_TRUE(engine::ArchiveCache::CachedPath("scripts", engine::Hash128::Parse(scriptsMd5)));
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());
}

TEST_F(ArchiveResTest, AsyncLoadOfAMissingArchiveFailsAndStillFinishes) {
    // Only the hash-named copy goes. The full-name file stays, so this also shows that the
    // asynchronous load does not fall back to it.
    std::filesystem::remove(streaming() / "lua" / (scriptsMd5 + ".ab"));
    ResLoader loader;
    loader.AddToLoad("application.lua");
    bool finished = false;
    loader.LoadAsync([&finished] { finished = true; });
    // The callback still comes after a failure; without it a caller would wait forever.
    StepUntil([&] { return finished; });

    // A failed load returns to Waiting, from where it can be tried again, and does not stop
    // common.ab from becoming Ready.
    EXPECT_EQ(bundle("lua/scripts.ab")->State(), ResState::Waiting);
    EXPECT_EQ(bundle("lua/common.ab")->State(), ResState::Ready);
    EXPECT_EQ(manager().FindRes("lua/scripts/Application.lua")->State(), ResState::Waiting);
    // The order matters: the archive reports its own failure first, then the asset reports that
    // its archive is not loaded.
    EXPECT_EQ(Lines(engine::LogType::Error),
              (std::vector<std::string>{
                  "[BundleRes] Asset archive request did not complete: lua/scripts.ab",
                  "[AssetRes] The archive of application.lua is not loaded: lua/scripts.ab"}));
    EXPECT_EQ(manager().CurrentTaskCount(), 0) << "every task slot is free again";
}

// An asynchronous load has no caller to return a reason to: it logs it and the resource
// keeps it until a load gives an object.
TEST_F(ArchiveResTest, AsyncFailuresStayWithTheResourceUntilALoadSucceeds) {
    const std::filesystem::path hashed = streaming() / "lua" / (scriptsMd5 + ".ab");
    const std::filesystem::path aside = dir / "aside.ab";
    // Moved aside rather than deleted, so the same bytes can be put back for the second attempt.
    std::filesystem::rename(hashed, aside);
    ResLoader loader;
    loader.AddToLoad("application.lua");
    bool finished = false;
    loader.LoadAsync([&finished] { finished = true; });
    StepUntil([&] { return finished; });

    // The loader stays alive to the end of the test and keeps holding these resources, so the
    // references remain usable.
    BundleRes& archive = *bundle("lua/scripts.ab");
    ASSERT_TRUE(archive.LastFailure().has_value());
    // Comparing names instead of raw enum values makes a mismatch readable in the test output.
    EXPECT_EQ(EnumName(archive.LastFailure()->kind), EnumName(LoadFailureKind::FileUnreadable));
    // The archive fails before the asset that needs it, so its message is the first error line.
    EXPECT_EQ(Lines(engine::LogType::Error).front(), archive.LastFailure()->message);
    const IRes& asset = *manager().FindRes("lua/scripts/Application.lua");
    ASSERT_TRUE(asset.LastFailure().has_value());
    EXPECT_EQ(EnumName(asset.LastFailure()->kind), EnumName(LoadFailureKind::ArchiveNotLoaded));
    // The failure belongs to the resource that had it, not to everything loaded alongside.
    EXPECT_FALSE(bundle("lua/common.ab")->LastFailure().has_value());

    std::filesystem::rename(aside, hashed);
    // Loads the archive on its own, without going through the loader or its asset again.
    archive.LoadAsync();
    StepUntil([&] { return archive.State() == ResState::Ready; });
    EXPECT_FALSE(archive.LastFailure().has_value());
}

TEST_F(ArchiveResTest, ReleasedArchiveUnloadsItsObjectsUnlessToldToKeepThem) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "UnloadImage(false)" : "default");
        ResLoader loader;
        const auto shared = loader.LoadTextAsset("shared.txt");
        ASSERT_NE(shared, nullptr);
        // This extra reference keeps the archive object alive after its resource is gone, so its
        // unloaded state can still be read.
        const std::shared_ptr<engine::AssetArchive> archive = bundle("lua/common.ab")->Bundle();
        if (keep) {
            EXPECT_TRUE(bundle("lua/common.ab")->UnloadImage(false));
        }

        // Drops the last hold, but the resource is only removed during the next player step.
        loader.ReleaseAllRes();
        EXPECT_FALSE(archive->isUnloaded()) << "unloading waits for the frame step";
        player.Step(1.0 / 60);
        EXPECT_EQ(manager().FindRes("lua/common.ab"), nullptr);
        EXPECT_TRUE(archive->isUnloaded());
        // Both the text and the archive are still referenced here, so the difference comes from
        // the unload mode: by default the archive takes its objects with it, and after
        // UnloadImage(false) they survive.
        EXPECT_EQ(shared->isLoaded(), keep);
        EXPECT_EQ(shared->text(), keep ? "shared text" : "");
    }
}

TEST_F(ArchiveResTest, BrokenOrMissingArchivesFailWithClearErrors) {
    const std::filesystem::path scripts = streaming() / "lua/scripts.ab";
    // The intact bytes, kept so that each case can start from a working archive.
    const std::string good = test::ReadFile(scripts);
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::string archiveError;  // prefix of the archive's error line; empty: the archive opens
        std::string assetError;
    };
    const std::string notLoaded = "[AssetRes] The archive of application.lua is not loaded: lua/scripts.ab";
    // In the first three cases the archive cannot be opened, so both it and the asset log an
    // error. In the last the archive opens and only the entry is bad, leaving a single line from
    // the asset.
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(scripts); },
         "[BundleRes] Failed to load asset archive: lua/scripts.ab Exception:", notLoaded},
        {"truncated", [&] { dir.Write("StreamingAssets/lua/scripts.ab", good.substr(0, good.size() / 2)); },
         "[BundleRes] Failed to load asset archive: lua/scripts.ab Exception:", notLoaded},
        {"not a zip", [&] { dir.Write("StreamingAssets/lua/scripts.ab", "plain text"); },
         "[BundleRes] Failed to load asset archive: lua/scripts.ab Exception:", notLoaded},
        {"damaged entry",
         [&] {
             // Both words are six characters long, so sizes and offsets in the zip stay right and
             // the archive still opens. Only the entry's checksum no longer matches its bytes.
             std::string bad = good;
             bad.replace(bad.find("return 'app'"), 6, "RETURN");
             dir.Write("StreamingAssets/lua/scripts.ab", bad);
         },
         "", "Failed Load Asset:application.lua Exception:"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        dir.Write("StreamingAssets/lua/scripts.ab", good);
        // A stored copy of this version would be read instead of the spoiled file.
        engine::ArchiveCache::ClearAllCachedVersions("scripts");
        // Spoiling comes after the restore, which would otherwise undo it, and the log is cleared
        // last so that it holds only lines from the load.
        each.spoil();
        log.Clear();

        ResLoader loader;
        EXPECT_EQ(loader.LoadTextAsset("application.lua"), nullptr);
        // An empty archiveError marks the case where the archive itself is sound, which decides
        // both its state and the number of error lines.
        EXPECT_EQ(bundle("lua/scripts.ab")->State(),
                  each.archiveError.empty() ? ResState::Ready : ResState::Waiting);
        EXPECT_EQ(manager().FindRes("lua/scripts/Application.lua")->State(), ResState::Waiting);
        const std::vector<std::string> errors = Lines(engine::LogType::Error);
        ASSERT_EQ(errors.size(), each.archiveError.empty() ? 1u : 2u);
        if (!each.archiveError.empty()) {
            EXPECT_TRUE(errors[0].starts_with(each.archiveError)) << errors[0];
        }
        EXPECT_TRUE(errors.back().starts_with(each.assetError)) << errors.back();
        EXPECT_EQ(bundle("lua/common.ab")->RefCount(), 1) << "holds given back whatever the outcome";

        // Releasing and stepping empties the table, so the next case loads afresh instead of
        // meeting this one's resources.
        loader.ReleaseAllRes();
        player.Step(1.0 / 60);
        EXPECT_TRUE(manager().ResList().empty());
    }
}

// A damaged download never enters the archive cache, so a repaired build loads with the same
// data folder; a damaged copy already cached is found out and thrown away; and asking for one
// version clears the others, whichever file the load reads.
TEST_F(ArchiveResTest, OnlyWholeGenuineArchivesStayInTheCache) {
    const std::string good = test::ReadFile(streaming() / "lua/scripts.ab");
    std::string bad = good;
    // Same length as the original, so the zip still opens and the damage sits in the entry alone.
    bad.replace(bad.find("return 'app'"), 6, "RETURN");
    const engine::Hash128 version = engine::Hash128::Parse(scriptsMd5);
    // Any hash other than the real one will do; it stands for an older version already in the
    // cache.
    const engine::Hash128 stale = engine::Hash128::Parse("0123456789abcdef0123456789abcdef");
    // Writes both names, because the synchronous load reads the full name and the asynchronous one
    // the hash name. The hash name stays the same for damaged bytes, so the name then no longer
    // matches the contents.
    auto ship = [&](const std::string& bytes) {
        dir.Write("StreamingAssets/lua/scripts.ab", bytes);
        dir.Write("StreamingAssets/lua/" + scriptsMd5 + ".ab", bytes);
    };
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        // Loads once, releases everything and returns the text. Starting each load with no
        // resource in memory forces it back to the cache or the file.
        auto load = [&] {
            ResLoader loader;
            std::shared_ptr<engine::TextAsset> text;
            if (async) {
                loader.AddToLoad("application.lua");
                bool finished = false;
                loader.LoadAsync([&finished] { finished = true; });
                StepUntil([&] { return finished; });
                text = manager().GetAsset<engine::TextAsset>("lua/scripts/Application.lua");
            } else {
                text = loader.LoadTextAsset("application.lua");
            }
            // Copied before the release, since unloading the archive empties the text object.
            const std::string result = text ? text->text() : "(nothing)";
            loader.ReleaseAllRes();
            player.Step(1.0 / 60);
            return result;
        };
        engine::ArchiveCache::ClearAllCachedVersions("scripts");
        engine::ArchiveCache::Store("scripts", stale, "old bytes");
        ship(bad);
        EXPECT_EQ(load(), "(nothing)");
        // Empty for two reasons: the damaged bytes were not stored, and asking for this version
        // removed the stale one.
        EXPECT_EQ(engine::ArchiveCache::GetCachedVersions("scripts"), std::vector<engine::Hash128>{});

        ship(good);
        EXPECT_EQ(load(), "return 'app'");
        EXPECT_EQ(engine::ArchiveCache::GetCachedVersions("scripts"), std::vector<engine::Hash128>{version});

        // Plants damaged bytes under the correct version, which a lookup by version alone would
        // accept.
        engine::ArchiveCache::Store("scripts", version, bad);
        EXPECT_EQ(load(), "return 'app'");
        const auto cached = engine::ArchiveCache::CachedPath("scripts", version);
        // Either outcome is fine: the bad copy was removed, or it was replaced by the good bytes.
        EXPECT_TRUE(!cached || test::ReadFile(*cached) == good) << "the damaged copy stayed";
    }
}

TEST_F(ArchiveResTest, AssetWithoutItsArchiveFailsQuietlyForListeners) {
    // Asking the manager directly bypasses the loader, which would have loaded the archives before
    // the asset. The cast relies on this name being a plain asset in the package table.
    AssetRes& asset = static_cast<AssetRes&>(
        *manager().GetRes("lua/scripts/Application.lua", AssetTypeOf<engine::TextAsset>(), true));
    // The recorder writes here when the listener is called, so an empty journal means it was not.
    std::vector<std::string> journal;
    testing::ListenerRecorder recorder{"asset", &journal, {}};
    asset.RegisteResListener(recorder.Listener());

    EXPECT_FALSE(asset.LoadSync());
    EXPECT_EQ(asset.State(), ResState::Waiting);
    EXPECT_TRUE(journal.empty()) << "nobody is told: the load never started";
    EXPECT_EQ(
        Lines(engine::LogType::Error),
        std::vector<std::string>{"[AssetRes] The archive of application.lua is not loaded: lua/scripts.ab"});
}

// Host loads give the reason instead of a log line, and the script face logs exactly that
// reason's message (beside whatever else it met) and gives nothing.
TEST_F(ArchiveResTest, HostLoadsSayWhyTheyGaveNothing) {
    // Lists gone.lua as part of scripts.ab although the archive was zipped without it, which sets
    // up the case where the archive opens but the asset is missing.
    PackageSerializeData extra{
        "extra", {Entry("lua/scripts/Gone.lua", "gone.lua", kTextType, {"lua/scripts.ab"}, "")}};
    manager().ResDatas().AddPackage(&extra);
    const std::filesystem::path scripts = streaming() / "lua/scripts.ab";
    const std::string good = test::ReadFile(scripts);
    auto damageEntry = [&] {
        std::string bad = good;
        bad.replace(bad.find("return 'app'"), 6, "RETURN");
        dir.Write("StreamingAssets/lua/scripts.ab", bad);
    };
    // One load both ways: the host's reason, or whether the face gave nothing.
    struct Way {
        // Gives no value when the load succeeded, so the loop can assert that a reason came back.
        std::function<std::optional<LoadFailure>(ResLoader&)> host;
        std::function<bool(ResLoader&)> faceGaveNothing;
    };
    // The name is captured by value, because the two functions are stored in the case table and
    // run after this call has returned.
    auto text = [](std::string name) {
        return Way{[name](ResLoader& loader) -> std::optional<LoadFailure> {
                       const auto loaded = loader.Load<engine::TextAsset>(name);
                       return loaded ? std::nullopt : std::optional(loaded.Failure());
                   },
                   [name](ResLoader& loader) { return loader.LoadTextAsset(name) == nullptr; }};
    };
    // Same pair as above but asking for a texture, used on application.lua to provoke the type
    // mismatches.
    auto texture = [](std::string name) {
        return Way{[name](ResLoader& loader) -> std::optional<LoadFailure> {
                       const auto loaded = loader.Load<engine::Texture2D>(name);
                       return loaded ? std::nullopt : std::optional(loaded.Failure());
                   },
                   [name](ResLoader& loader) { return loader.LoadTexture(name) == nullptr; }};
    };
    // Another holder loaded it as a text; it is still in the manager's table.
    auto loadAsText = [] {
        ResLoader earlier;
        EXPECT_NE(earlier.LoadTextAsset("application.lua"), nullptr);
    };
    // An asset loaded by itself, its archive never opened.
    const Way alone{
        [this](ResLoader&) -> std::optional<LoadFailure> {
            const auto loaded =
                manager().GetRes("lua/scripts/Application.lua", std::nullopt, true)->TryLoadSync();
            return loaded ? std::nullopt : std::optional(loaded.Failure());
        },
        [this](ResLoader&) {
            return !manager().GetRes("lua/scripts/Application.lua", std::nullopt, true)->LoadSync();
        }};
    struct Case {
        std::string name;
        std::function<void()> spoil;
        Way way;
        LoadFailureKind kind;
        std::string message;  // its beginning, where an engine error follows
        // False only where the asset is already loaded as another type; there the script face
        // gives nothing and stays silent.
        bool faceLogs = true;
    };
    const std::string archiveFailed = "[BundleRes] Failed to load asset archive: lua/scripts.ab Exception:";
    const Case cases[] = {
        {"unknown name", [] {}, text("texts/unknown"), LoadFailureKind::UnknownName,
         "Failed to Load ResName:texts/unknown"},
        {"archive not loaded", [] {}, alone, LoadFailureKind::ArchiveNotLoaded,
         "[AssetRes] The archive of application.lua is not loaded: lua/scripts.ab"},
        // An asset whose archive failed gives the archive's reason.
        {"archive file missing", [&] { std::filesystem::remove(scripts); }, text("application.lua"),
         LoadFailureKind::FileUnreadable, archiveFailed},
        {"damaged archive",
         [&] { dir.Write("StreamingAssets/lua/scripts.ab", good.substr(0, good.size() / 2)); },
         text("application.lua"), LoadFailureKind::ArchiveDamaged, archiveFailed},
        {"asset missing from its archive", [] {}, text("gone.lua"), LoadFailureKind::AssetMissing,
         "Failed Load Asset:gone.lua"},
        {"damaged entry", damageEntry, text("application.lua"), LoadFailureKind::AssetDamaged,
         "Failed Load Asset:application.lua Exception:"},
        {"archive holds it as another type", [] {}, texture("application.lua"), LoadFailureKind::WrongType,
         "Failed Load Asset:application.lua"},
        {"loaded as another type", loadAsText, texture("application.lua"), LoadFailureKind::WrongType,
         "[ResLoader] application.lua is loaded, but not as the type asked for", false},
        {"not in the built-in folder", [] {}, text("resources:missing"), LoadFailureKind::AssetMissing,
         "Failed to Load Asset From Resources:missing"},
    };
    // Warnings are included because the reason may be logged at either level; the host load must
    // produce neither.
    auto failureLines = [this] {
        std::vector<std::string> lines = Lines(engine::LogType::Warning);
        for (std::string& line : Lines(engine::LogType::Error)) lines.push_back(std::move(line));
        return lines;
    };
    // Brings every run to the same start. The manager clears on the player step, so the step has
    // to come before the check. Spoiling follows the restore, and no step comes after it, so a
    // resource that loadAsText leaves behind is still in the table when the case runs. Clearing
    // the log last hides lines from that preparation.
    auto reset = [&](const Case& each) {
        manager().ClearOnUpdate();
        player.Step(1.0 / 60);
        ASSERT_TRUE(manager().ResList().empty());
        dir.Write("StreamingAssets/lua/scripts.ab", good);
        // A stored copy of this version would be read instead of the spoiled file.
        engine::ArchiveCache::ClearAllCachedVersions("scripts");
        each.spoil();
        log.Clear();
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        reset(each);
        std::optional<LoadFailure> failure;
        {
            // The loader ends with this block, before the second reset expects an empty table; the
            // failure is declared outside so that it outlives it.
            ResLoader loader;
            failure = each.way.host(loader);
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(EnumName(failure->kind), EnumName(each.kind)) << failure->message;
        // Only the beginning is compared, since text from the engine can follow it.
        EXPECT_TRUE(failure->message.starts_with(each.message)) << failure->message;
        EXPECT_EQ(failureLines(), std::vector<std::string>{}) << "the host load logs nothing";

        // The first run may have changed the resource table and the cache, so the case is set up
        // again for the script face.
        reset(each);
        ResLoader loader;
        EXPECT_TRUE(each.way.faceGaveNothing(loader));
        const std::vector<std::string> lines = failureLines();
        if (each.faceLogs) {
            // The whole message must appear exactly once. Other lines are allowed, such as the
            // asset's own report when its archive failed.
            EXPECT_EQ(std::ranges::count(lines, failure->message), 1) << ::testing::PrintToString(lines);
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{});
        }
    }
}

// On Android the streaming-assets folder is a package address, and the archive under it is
// requested by that address unchanged: the web facility and archive opening both read it.
TEST_F(ArchiveResTest, OnAndroidArchivesLoadByTheirPackageAddress) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const std::string address = ResKitUtil::BundleName2Url("lua/scripts.ab");
    EXPECT_EQ(address, "jar:file://" + dir.path().string() + "!/StreamingAssets/lua/scripts.ab");
    EXPECT_EQ(BundleRes::ArchiveUrl(address), address);
    EXPECT_EQ(BundleRes::ArchiveUrl(candy() + "/lua/scripts.ab"), "file://" + candy() + "/lua/scripts.ab");
    EXPECT_NE(engine::AssetArchive::OpenFromFile(address), nullptr);

    {
        ResLoader loader;
        ASSERT_NE(loader.LoadTextAsset("application.lua"), nullptr);
        // The version in the cache shows which route was taken.
        EXPECT_EQ(engine::ArchiveCache::GetCachedVersions("scripts"),
                  std::vector<engine::Hash128>{engine::Hash128::Parse(scriptsMd5)})
            << "fetched through the request, not opened from the file";
    }
    // Lets the released resources go before the asynchronous load starts. That load asks for
    // shared.txt, which needs common.ab alone.
    player.Step(1.0 / 60);
    ResLoader loader;
    loader.AddToLoad("shared.txt");
    bool finished = false;
    loader.LoadAsync([&finished] { finished = true; });
    StepUntil([&] { return finished; });
    EXPECT_EQ(bundle("lua/common.ab")->State(), ResState::Ready);
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());
    EXPECT_TRUE(Lines(engine::LogType::Info).empty()) << "no request failed";

    // With the platform switched back, the same name gives a plain file path again, and only
    // ArchiveUrl adds the scheme.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    const std::string path = (streaming() / "lua/scripts.ab").string();
    EXPECT_EQ(ResKitUtil::BundleName2Url("lua/scripts.ab"), path);
    EXPECT_EQ(BundleRes::ArchiveUrl(path), "file://" + path);
}

TEST_F(ArchiveResTest, ClearAllReleasesArchivesButNotTheAssetsInThem) {
    ResLoader loader;
    const auto script = loader.LoadTextAsset("application.lua");
    ASSERT_NE(script, nullptr);
    // The comparison below is exact, so lines from the load must not be in the log.
    log.Clear();
    // Takes effect at once, without a player step, and even though the loader still holds its
    // references.
    manager().ClearAll();
    // Only the two archives are listed, in this order; the asset gets no line of its own because
    // it is not released separately.
    EXPECT_EQ(Lines(engine::LogType::Info),
              (std::vector<std::string>{"[ResManager] ClearAll 卸载资源:lua/scripts.ab",
                                        "[ResManager] ClearAll 卸载资源:lua/common.ab"}));
    EXPECT_FALSE(script->isLoaded()) << "the asset went with its archive";
    EXPECT_TRUE(manager().ResList().empty());
}

}  // namespace
}  // namespace zef
