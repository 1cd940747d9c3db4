// The resource manager: its table, deferred unloading, the task queue, clearing, and Init.
#include "res/ResManager.h"

#include <gtest/gtest.h>

#include "BuiltinPackageKit.h"
#include "ContentFoldersFixture.h"
#include "engine/loop/Player.h"
#include "res/ResLoader.h"
#include "res/ResourcesRes.h"

namespace zef {
namespace {

// Tests the shared ResManager directly: lookup and creation by full name, removal of unheld
// resources, the load queue, clearing and Init. Resources without a holder stay in the table until
// the next Player::Step, so a quick new request can keep them. Loads run as tasks in six slots,
// and further ones wait in push order. Init reads the configuration of the content in use and the
// tables it names, so tests write those files before calling it.
class ResManagerTest : public test::ContentFoldersTest {
  protected:
    void SetUp() override {
        ContentFoldersTest::SetUp();
        for (const char* name : {"a", "b", "c"}) write(std::string(name) + ".txt", name);
    }
    void write(const std::string& name, const std::string& text) const {
        dir.Write("Resources/" + name, text);
    }
    ResManager& manager() { return *ResManager::Instance(); }

    engine::Player player;
};

TEST_F(ResManagerTest, GetResFindsOrMakesOneObjectPerFullName) {
    // With false as the last argument an absent name is only looked up, not created.
    EXPECT_EQ(manager().GetRes("resources:a", std::nullopt, false), nullptr);
    EXPECT_EQ(Lines(engine::LogType::Info).back(), "[ResManager] CreateNew:False");

    const auto made = manager().GetRes("resources:a", std::nullopt, true);
    ASSERT_NE(made, nullptr);
    // The asset type is not part of the key: asking with another type returns the existing object.
    EXPECT_EQ(manager().GetRes("resources:a", AssetTypeOf<int>(), true), made);
    EXPECT_EQ(manager().GetRes<ResourcesRes>("resources:a"), made);
    // No kind fits this name, so nothing enters the table and its size stays 1.
    EXPECT_EQ(manager().GetRes("unknown/name", std::nullopt, true), nullptr);
    EXPECT_EQ(manager().ResList().size(), 1u);
}

TEST_F(ResManagerTest, UnheldResourcesGoInTheNextFrameStepUnlessTakenAgain) {
    ResLoader first, second, third;
    ASSERT_NE(first.LoadTextAsset("resources:a"), nullptr);
    first.LoadTextAsset("resources:b");
    second.LoadTextAsset("resources:b");
    third.LoadTextAsset("resources:c");

    first.ReleaseAllRes();  // a: no holder; b: still held by `second`
    third.ReleaseAllRes();
    third.LoadTextAsset("resources:c");  // taken again in the same frame
    EXPECT_NE(manager().FindRes("resources:a"), nullptr) << "unloading waits for the frame step";

    // Only a is removed. One reference to b is left, and c went from 0 back to 1 before this step,
    // so it stays Ready.
    player.Step(1.0 / 60);
    EXPECT_EQ(manager().FindRes("resources:a"), nullptr);
    ASSERT_NE(manager().FindRes("resources:b"), nullptr);
    EXPECT_EQ(manager().FindRes("resources:b")->RefCount(), 1);
    ASSERT_NE(manager().FindRes("resources:c"), nullptr);
    EXPECT_EQ(manager().FindRes("resources:c")->State(), ResState::Ready);
    EXPECT_EQ(manager().ResList().size(), 2u);
}

// A load that runs until the test opens its gate, one frame at most after.
struct GateTask : IEnumeratorTask {
    // The flag and the journal are borrowed from the test and have to outlive each run of the
    // task.
    bool* open;
    std::vector<std::string>* journal;
    std::string name;

    GateTask(bool* gate, std::vector<std::string>* log, std::string taskName)
        : open(gate), journal(log), name(std::move(taskName)) {}
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override {
        journal->push_back("start " + name);
        while (!*open) co_await engine::NextFrame{};
        journal->push_back("end " + name);
        // Tells the manager that the slot is free. The end line is written before this call, so it
        // comes ahead of whatever finishing sets off, as in end 2 followed by start 6.
        finishCallback();
    }
};

TEST_F(ResManagerTest, SevenLoadsInSixSlotsStartInPushOrder) {
    std::vector<std::string> journal;
    bool gates[7] = {};
    for (int index = 0; index < 7; ++index) {
        manager().PushIEnumeratorTask(
            std::make_shared<GateTask>(&gates[index], &journal, std::to_string(index)));
    }
    // Six tasks start during the pushes, and the seventh waits without having written its start
    // line.
    EXPECT_EQ(manager().CurrentTaskCount(), 6);
    EXPECT_EQ(manager().WaitingTaskCount(), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "start 6"), 0);

    // Opening one gate frees one slot, and task 6 takes it within the same step. The running count
    // therefore stays at 6 - 1 + 1 = 6.
    gates[2] = true;
    player.Step(1.0 / 60);
    EXPECT_EQ((std::vector<std::string>(journal.end() - 2, journal.end())),
              (std::vector<std::string>{"end 2", "start 6"}));
    EXPECT_EQ(manager().CurrentTaskCount(), 6);
    EXPECT_EQ(manager().WaitingTaskCount(), 0u);

    for (bool& gate : gates) gate = true;
    player.Step(1.0 / 60);
    EXPECT_EQ(manager().CurrentTaskCount(), 0);
}

TEST_F(ResManagerTest, ClearAllIEnumeratorTaskStopsRunningLoadsWithoutFinishing) {
    std::vector<std::string> journal;
    bool closed = false;
    for (int index = 0; index < 8; ++index) {
        // All eight tasks share one flag: six of them run and two wait, so the clearing below has
        // to deal with both groups.
        manager().PushIEnumeratorTask(std::make_shared<GateTask>(&closed, &journal, std::to_string(index)));
    }
    manager().ClearAllIEnumeratorTask();
    EXPECT_EQ(manager().CurrentTaskCount(), 0);
    EXPECT_EQ(manager().WaitingTaskCount(), 0u);
    // Despite its name, setting this flag opens the gate. A routine that had survived the clearing
    // would now write its end line.
    closed = true;
    player.Step(1.0 / 60);
    EXPECT_EQ(
        std::count_if(journal.begin(), journal.end(), [](auto& line) { return line.starts_with("end"); }), 0);
}

TEST_F(ResManagerTest, ClearAllReleasesEveryResourceAndEmptiesTheIndex) {
    testing::ShipBuiltinAssets(resources(), {"a"});
    manager().Init();
    ResLoader loader;
    loader.LoadTextAsset("resources:a");
    loader.LoadTextAsset("resources:b");
    // This extra owner keeps the object alive once the table has dropped it, so its state can be
    // checked.
    const std::shared_ptr<IRes> a = manager().GetRes("resources:a", std::nullopt, false);

    manager().ClearAll();
    EXPECT_TRUE(manager().ResList().empty());
    EXPECT_EQ(manager().FindRes("resources:a"), nullptr);
    EXPECT_FALSE(manager().IsAsset("a"));
    // The resource was unloaded although the loader had not released it: ClearAll does not wait
    // for holders.
    EXPECT_EQ(a->State(), ResState::Waiting);
    EXPECT_FALSE(a->Asset());
    const auto lines = Lines(engine::LogType::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[ResManager] ClearAll 卸载资源:resources:a"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[ResManager] ClearAll 卸载资源:resources:b"), 1);
    EXPECT_TRUE(manager().ResConfig().has_value()) << "the configuration stays";
}

TEST_F(ResManagerTest, InitReadsOnlyThePackagesOfTheContentInUse) {
    testing::ShipBuiltinAssets(resources(), {"a"});
    // Downloaded content: its own configuration, naming a table of its own.
    PackageSerializeData cloud{
        "cloud", {std::make_shared<AssetUnit>("resources:b", "b", 8, std::vector<std::string>{}, "")}};
    dir.Write("data/candy/cloud/cloud.bytes", EncodePackageTable(cloud));
    dir.Write("data/candy/resources_config.json",
              R"({"version":"2.0.1","packages":["builtin"],"cloudPackages":["cloud"]})");

    manager().Init();
    EXPECT_TRUE(manager().IsAsset("A"));
    EXPECT_EQ(manager().ResConfig()->version, "1.0.0");

    // Empties the index, so what the second Init finds does not come from the first one.
    manager().ClearGroupData();
    ResKitUtil::isCandyRes = true;
    manager().Init();
    // The downloaded configuration also lists builtin under packages, yet a is unknown now; b
    // comes from the table listed under cloudPackages.
    EXPECT_FALSE(manager().IsAsset("a"));
    EXPECT_TRUE(manager().IsAsset("b"));
    EXPECT_TRUE(manager().IsPackage("cloud"));
    // The middle part of 2.0.1 is 0. ResConfig now describes the downloaded content, while
    // BaseResConfig still describes the built-in one.
    EXPECT_EQ(manager().ResConfig()->versionCode, 0);
    EXPECT_EQ(manager().BaseResConfig()->version, "1.0.0");
}

TEST_F(ResManagerTest, InitWithoutConfigurationLoadsNoTable) {
    // Init raises an error here, although ResKitUtil::LoadResConfig itself returns nullopt when
    // there is no configuration.
    EXPECT_THROW(manager().Init(), ResConfigError);
    EXPECT_TRUE(manager().ResDatas().GetPackageNames().empty());
}

}  // namespace
}  // namespace zef
