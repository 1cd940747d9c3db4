// `zefhost deal` as content authors run it (skipped when the suite runs without the program).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SeedLibraryFixture.h"
#include "seed/SeedSystem.h"
#include "support/ChildProcess.h"

namespace zef::seed {
namespace {

using namespace std::chrono_literals;

// Each test starts the real program through Run and judges it by exit code and printed lines.
// SetUp reads the program's path from ZEFHOST. GTEST_SKIP returns from SetUp, and GoogleTest then
// leaves out the test body, so Run is not reached with an empty path.
class DealCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* program = std::getenv("ZEFHOST");
        if (program == nullptr) GTEST_SKIP() << "ZEFHOST is not set";
        zefhost = program;
    }
    // The exit code, with the printed lines in `lines`.
    int Run(std::vector<std::string> args, std::size_t expectedLines = 0) {
        // args is taken by value, so putting the program and subcommand in front leaves the
        // caller's vector as it was.
        args.insert(args.begin(), {zefhost, "deal"});
        zef::test::ChildProcess process(args, zef::test::ChildProcess::Stderr::Discard);
        lines.clear();
        // Lines are read before Wait. Runs expected to fail ask for none, which leaves `lines`
        // empty.
        for (std::size_t i = 0; i < expectedLines; ++i) lines.push_back(process.ReadLine(5s));
        return process.Wait();
    }

    std::string zefhost;
    std::vector<std::string> lines;
    zef::test::TempDir dir;
};

TEST_F(DealCommandTest, NumberedDealsOnePerLineInOrder) {
    ASSERT_EQ(0, Run({"--seed", "7", "--seed", "-3"}, 2));
    EXPECT_EQ(SeedSystem::RandomSeed(7), lines[0]);
    EXPECT_EQ(SeedSystem::RandomSeed(-3), lines[1]);
    // 99999999999999999999 is about 1e20, beyond even an unsigned 64-bit integer (about 1.8e19),
    // and 7x has a trailing letter.
    EXPECT_NE(0, Run({"--seed", "99999999999999999999"}));
    EXPECT_NE(0, Run({"--seed", "7x"}));
}

TEST_F(DealCommandTest, ConfiguredDealAndBadFiles) {
    const auto config = dir.Write("config.json", test::ConfigJson({test::ItemJson("n0", "zyx", 1, 1000)}));
    // Slot 1 holds the configuration path. The cases below copy this list and replace that slot.
    const std::vector<std::string> pick = {
        "--config", config.string(), "--constant", "1|3-0;100;0;0", "--type",
        "Normal",   "--draw",        "1",          "--index",       "0"};
    ASSERT_EQ(0, Run(pick, 1));
    EXPECT_EQ(R"({"seed":0,"seedId":"n0","seedStrArr":["3K","3Q","3J"]})", lines[0]);

    // A deal configured without its id has none in the document.
    auto noId = pick;
    noId[1] = dir.Write("no-id.json", R"([{"draw_sort":"zyx","draw_type":1,"seed_tep":1000}])").string();
    ASSERT_EQ(0, Run(noId, 1));
    EXPECT_EQ(R"({"seed":0,"seedId":null,"seedStrArr":["3K","3Q","3J"]})", lines[0]);

    // The arguments match the successful run except for the history file, so a failure here comes
    // from the history.
    auto withHistory = pick;
    withHistory.insert(withHistory.end(), {"--history", dir.Write("history.json", "{broken").string()});
    EXPECT_NE(0, Run(withHistory));
    auto missing = pick;
    missing[1] = (dir / "missing.json").string();
    EXPECT_NE(0, Run(missing));
    auto broken = pick;
    broken[1] = dir.Write("broken.json", "[{").string();
    EXPECT_NE(0, Run(broken));
}

}  // namespace
}  // namespace zef::seed
