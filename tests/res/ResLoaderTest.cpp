// Loaders: name resolution, one reference per held resource, synchronous and asynchronous
// loads with their completion callback, progress and releasing.
#include "res/ResLoader.h"

#include <gtest/gtest.h>

#include <map>

#include "BuiltinPackageKit.h"
#include "ContentFoldersFixture.h"
#include "engine/assets/Resources.h"
#include "engine/loop/Player.h"
#include "res/Res.h"
#include "res/ResManager.h"
#include "util/XXTEA.h"

namespace zef {
namespace {

// Drives a ResLoader against built-in texts, with Player::Step advancing its asynchronous loads.
// Names reach a resource either through the shipped table, by nick name, or directly through the
// resources: prefix. A loader holds one reference for each resource, however often it is asked
// for, and the tests read counts and states from the shared manager through Find. Releasing drops
// the reference at once, but the resource leaves the manager only in a later frame step.
class ResLoaderTest : public test::ContentFoldersTest {
  protected:
    void SetUp() override {
        ContentFoldersTest::SetUp();
        for (const char* name : {"a", "b", "c", "d"})
            dir.Write("Resources/" + std::string(name) + ".txt", name);
        dir.Write("Resources/texts/Title.txt", "title");
        // The table and its configuration have to be in place before Init, which throws when it
        // finds no configuration.
        testing::ShipBuiltinAssets(resources(), {"texts/Title"});
        ResManager::Instance()->Init();
    }
    // Gives a plain pointer that adds no reference, or null when the manager does not have the
    // resource.
    IRes* Find(const std::string& fullName) { return ResManager::Instance()->FindRes(fullName); }

    // Declared before the loader, so the loader is destroyed first, while the player still exists.
    engine::Player player;
    ResLoader loader;
};

TEST_F(ResLoaderTest, NickAndFullNamesReachOneResourceWithOneReference) {
    const auto byNick = loader.LoadTextAsset("TEXTS/title");
    ASSERT_NE(byNick, nullptr);
    EXPECT_EQ(byNick->text(), "title");
    EXPECT_EQ(loader.LoadTextAsset("resources:texts/Title"), byNick);
    EXPECT_EQ(loader.LoadTextAsset("texts/title"), byNick);
    // Three loads under three spellings still leave a single reference.
    EXPECT_EQ(Find("resources:texts/Title")->RefCount(), 1);
    EXPECT_EQ(loader.HeldCount(), 1u);
}

TEST_F(ResLoaderTest, EveryHolderOfAResourceIsRecorded) {
    ResLoader other;
    ASSERT_NE(loader.LoadTextAsset("texts/title"), nullptr);
    ASSERT_NE(other.LoadTextAsset("texts/title"), nullptr);
    const auto* res = dynamic_cast<const Res*>(Find("resources:texts/Title"));
    ASSERT_NE(res, nullptr);
    // Holders are keyed by the address of the loader, each with its own count, and Dispose removes
    // only the entry of the disposed loader.
    EXPECT_EQ(res->Holders(), (std::map<const void*, std::int32_t>{{&loader, 1}, {&other, 1}}));
    other.Dispose();
    EXPECT_EQ(res->Holders(), (std::map<const void*, std::int32_t>{{&loader, 1}}));
}

TEST_F(ResLoaderTest, UnknownNamesAndMissingAssetsGiveNothing) {
    EXPECT_EQ(loader.LoadTextAsset("texts/unknown"), nullptr);
    EXPECT_EQ(Lines(engine::LogType::Warning).back(), "Failed to Load ResName:texts/unknown");
    // A prefixed name always makes a resource, so this failure comes from the load itself and
    // leaves an object in the manager, unlike the unknown name above.
    EXPECT_EQ(loader.LoadTextAsset("resources:missing"), nullptr);
    EXPECT_EQ(Lines(engine::LogType::Error).back(), "Failed to Load Asset From Resources:missing");
    EXPECT_EQ(Find("resources:missing")->RefCount(), 1) << "a failed resource stays held";
    EXPECT_EQ(loader.LoadTexture("resources:a"), nullptr) << "a text is not a texture";
}

TEST_F(ResLoaderTest, LoadJsonSyncDecryptsEncryptedTexts) {
    dir.Write("Resources/plain.json", R"({"a":1})");
    dir.Write("Resources/secret.json", XXTEA::ZefResEncrypt(R"({"a":1})"));
    EXPECT_EQ(loader.LoadJsonSync("resources:plain"), R"({"a":1})");
    // The caller gets the same text for both files and need not know which one was encrypted.
    EXPECT_EQ(loader.LoadJsonSync("resources:secret"), R"({"a":1})");
    EXPECT_EQ(loader.LoadJsonSync("resources:none"), std::nullopt);
}

TEST_F(ResLoaderTest, AsyncLoadCallsBackOnceWhenEverythingFinished) {
    int calls = 0;
    // AddToLoad only collects the names; the loads start with LoadAsync, which takes the one
    // callback for the whole group.
    for (const char* name : {"resources:a", "resources:b", "resources:missing"}) loader.AddToLoad(name);
    loader.LoadAsync([&] { ++calls; });
    EXPECT_EQ(Find("resources:a")->State(), ResState::Loading);
    EXPECT_FLOAT_EQ(loader.Progress(), 0);
    player.Step(1.0 / 60);
    player.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Find("resources:a")->State(), ResState::Ready);
    EXPECT_FALSE(Find("resources:missing")->Asset()) << "a missing built-in asset ends Ready with no object";
    EXPECT_FLOAT_EQ(loader.Progress(), 1);

    loader.LoadAsync([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "nothing waiting: called at once";
}

TEST_F(ResLoaderTest, ProgressCountsHeldResourcesThatFinished) {
    // Three resources are loaded at once and d is only waiting, so progress is 3 / 4 = 0.75.
    for (const char* name : {"resources:a", "resources:b", "resources:c"}) loader.LoadTextAsset(name);
    loader.AddToLoad("resources:d");
    EXPECT_FLOAT_EQ(loader.Progress(), 0.75f);
}

TEST_F(ResLoaderTest, ReleasingTheLastWaitingResourceDropsTheCallback) {
    int calls = 0;
    loader.AddToLoad("resources:a");
    loader.ReleaseRes("resources:a");
    // The only name was released before the start, so nothing is waiting and the callback runs
    // immediately.
    loader.LoadAsync([&] { ++calls; });
    EXPECT_EQ(calls, 1);

    loader.AddToLoad("resources:b");
    loader.AddToLoad("resources:c");
    loader.LoadAsync([&] { ++calls; });
    // Both loads are already running here. Letting go of the last of them also drops the callback,
    // which is why calls stays at 1 after two frames.
    loader.ReleaseRes(std::vector<std::string>{"resources:b", "resources:c"});
    EXPECT_EQ(Find("resources:b")->RefCount(), 0);
    player.Step(1.0 / 60);
    player.Step(1.0 / 60);
    EXPECT_EQ(calls, 1) << "the released load did not call back";
}

TEST_F(ResLoaderTest, ALoadNobodyHoldsAnyMoreFailsWhenItsTurnComes) {
    ResLoader other;
    std::vector<bool> results;
    loader.AddToLoad("resources:a");
    // The shared pointer keeps the object alive after the loader lets go, so its state can still
    // be read at the end.
    auto res = ResManager::Instance()->GetRes("resources:a", std::nullopt, false);
    res->RegisteResListener({&results, nullptr, [&](bool result, IRes&) { results.push_back(result); }});
    // Queue a load of `a` behind six running ones, then let go of it before it starts.
    for (const char* name :
         {"resources:b", "resources:c", "resources:d", "resources:e", "resources:f", "resources:g"}) {
        other.AddToLoad(name);
    }
    // These six loads fill the slots, so a has to queue as the seventh. The texts e, f and g do
    // not exist, but a missing asset takes a slot as well.
    other.LoadAsync(nullptr);
    loader.LoadAsync(nullptr);
    loader.ReleaseAllRes();
    player.Step(1.0 / 60);
    // The first step frees slots, a gets its turn without a holder, and its listener hears false.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(res->State(), ResState::Waiting);
}

TEST_F(ResLoaderTest, DisposeReleasesEverythingAndTheLoaderCanBeUsedAgain) {
    loader.LoadTextAsset("resources:a");
    loader.LoadTextAsset("resources:b");
    loader.Dispose();
    EXPECT_EQ(loader.HeldCount(), 0u);
    // The count is already 0, but the object can still be found, because removal waits for the
    // next step.
    EXPECT_EQ(Find("resources:a")->RefCount(), 0);
    player.Step(1.0 / 60);
    EXPECT_EQ(Find("resources:a"), nullptr);
    EXPECT_NE(loader.LoadTextAsset("resources:a"), nullptr);
}

}  // namespace
}  // namespace zef
