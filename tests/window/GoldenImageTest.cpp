// Screens snapshotted by `zefhost run --snapshot` at a fixed frame and compared with
// tests/window/data/NAME.png channel by channel: the UI test screen
// (tests/content_src/ui_screen, played with its input script), the demo's first screen, and
// the demo game's start screen, a dealt table (portrait, landscape, narrow) and the win screen,
// from its test modes driven by their input scripts (every frame is a fixed step, so the
// timer is the same every run).
// On a difference the test writes the actual picture and a difference picture (each channel's
// absolute difference, opaque) into the working folder and names them.
// After an intended change of a picture, refresh the goldens (and the README's picture of the
// demo, docs/demo-screen.png, a copy of demo.png) with
//   ZEF_REFRESH_GOLDENS=1 ZEFHOST=$PWD/build/bin/zefhost build/bin/window_tests --gtest_filter='GoldenImage*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "window/PngFile.h"
#include "window/Snapshots.h"

namespace zef::window {
namespace {

namespace fs = std::filesystem;

const fs::path kReadmePicture = fs::path(ZEF_SOURCE_DIR) / "docs" / "demo-screen.png";

// Drawing is deterministic (fixed steps, a software rasteriser, the font the build names), so
// pictures must match exactly; a picture that changes on purpose is refreshed.
constexpr int kTolerance = 0;

struct Screen {
    const char* name;
    const char* source;  // under the source tree
    const char* frame;
    const char* runArguments;
};
constexpr Screen kScreens[] = {
    {"ui_screen", "tests/content_src/ui_screen", "30", "--input tests/content_src/ui_screen/input.json"},
    {"demo", "content/demo", "120", ""},
    // The demo game's screens: the start screen the frame before draw one is chosen, the table
    // in the frame it opens and the win screen in the frame it is checked (klondike.tests.lua).
    {"demo_start", "content/demo", "49", "--input tests/demo/flow.input.json -- --flow-test"},
    {"demo_table", "content/demo", "50", "--input tests/demo/table.input.json -- --table-test --deal demo07"},
    {"demo_win", "content/demo", "540", "--input tests/demo/table.input.json -- --table-test --deal demo07"},
    // The dealt table on a landscape and a narrow screen (before the layout test turns the screen).
    {"demo_table_landscape", "content/demo", "49", "--screen 1109x863 -- --layout-test --deal demo07"},
    {"demo_table_narrow", "content/demo", "49", "--screen 518x1136 -- --layout-test --deal demo07"},
};

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int RunQuietly(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >" + Quoted(log) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts the pixels whose channels differ by more than the tolerance, and draws the difference.
int CompareInto(const Picture& actual, const Picture& golden, Picture& difference) {
    difference = {actual.width, actual.height, std::vector<std::uint8_t>(actual.pixels.size(), 255)};
    int differing = 0;
    for (std::size_t pixel = 0; pixel < actual.pixels.size(); pixel += 4) {
        bool differs = false;
        for (std::size_t channel = 0; channel < 4; ++channel) {
            const int delta = std::abs(actual.pixels[pixel + channel] - golden.pixels[pixel + channel]);
            if (channel < 3) difference.pixels[pixel + channel] = static_cast<std::uint8_t>(delta);
            differs = differs || delta > kTolerance;
        }
        differing += differs ? 1 : 0;
    }
    return differing;
}

// Packs and runs the screen; gives the path of its snapshot (empty after a failure).
fs::path Snapshot(const Screen& screen, const std::string& zefhost, const test::TempDir& dir) {
    const fs::path source = fs::path(ZEF_SOURCE_DIR) / screen.source;
    const fs::path build = dir / screen.name;
    if (RunQuietly(Quoted(zefhost) + " pack " + Quoted(source) + " " + Quoted(build), dir / "pack.log") != 0) {
        ADD_FAILURE() << test::ReadFile(dir / "pack.log");
        return {};
    }
    const fs::path shot = dir / (std::string(screen.name) + ".png");
    const std::string run = "cd " + Quoted(ZEF_SOURCE_DIR) + " && " + Quoted(zefhost) + " run " + Quoted(build) +
                            " --strict --data " + Quoted(dir / "data") + " --frames " + screen.frame + " --snapshot " +
                            screen.frame + ":" + Quoted(shot) + " " + screen.runArguments;
    if (RunQuietly(run, dir / "run.log") != 0) {
        ADD_FAILURE() << test::ReadFile(dir / "run.log");
        return {};
    }
    return shot;
}

TEST(GoldenImageTest, ScreensMatchTheirGoldens) {
    const char* zefhost = std::getenv("ZEFHOST");
    if (zefhost == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
    const char* refresh = std::getenv("ZEF_REFRESH_GOLDENS");
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test::TempDir dir;
        const fs::path actualPath = Snapshot(screen, zefhost, dir);
        if (actualPath.empty()) continue;
        const fs::path goldenPath = fs::path(ZEF_TEST_DATA_DIR) / (std::string(screen.name) + ".png");
        if (refresh != nullptr && *refresh == '1') {
            fs::copy_file(actualPath, goldenPath, fs::copy_options::overwrite_existing);
            if (std::string(screen.name) == "demo") fs::copy_file(actualPath, kReadmePicture, fs::copy_options::overwrite_existing);
            continue;
        }
        const Picture actual = ReadPng(actualPath);
        const Picture golden = ReadPng(goldenPath);
        ASSERT_EQ(actual.width, golden.width);
        ASSERT_EQ(actual.height, golden.height);
        Picture difference;
        const int differing = CompareInto(actual, golden, difference);
        if (differing == 0) continue;
        const fs::path keptActual = fs::current_path() / (std::string(screen.name) + ".actual.png");
        const fs::path keptDifference = fs::current_path() / (std::string(screen.name) + ".diff.png");
        fs::copy_file(actualPath, keptActual, fs::copy_options::overwrite_existing);
        WritePng(difference, keptDifference);
        ADD_FAILURE() << differing << " pixels differ from " << goldenPath << " by more than " << kTolerance
                      << " in a channel; the picture drawn is " << keptActual << ", the difference " << keptDifference;
    }
}

// Two runs of the same frame write the same bytes, so a picture's file changes only when the
// picture does; the README shows the demo's golden as it stands.
TEST(GoldenImageTest, SnapshotsRepeatByteForByteAndTheReadmeShowsTheGolden) {
    const char* zefhost = std::getenv("ZEFHOST");
    if (zefhost == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
    const Screen& demo = kScreens[1];
    test::TempDir first, second;
    const fs::path one = Snapshot(demo, zefhost, first), other = Snapshot(demo, zefhost, second);
    ASSERT_FALSE(one.empty() || other.empty());
    EXPECT_EQ(test::ReadFile(one), test::ReadFile(other));
    EXPECT_EQ(test::ReadFile(kReadmePicture), test::ReadFile(fs::path(ZEF_TEST_DATA_DIR) / "demo.png"))
        << kReadmePicture << " is not the demo's golden: refresh the goldens";
}

TEST(SnapshotRequestTest, ReadsFrameAndFileAndRefusesTheRest) {
    const auto request = ParseSnapshotRequest("30:shots/a:b.png");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->frame, 30);
    EXPECT_EQ(request->path, "shots/a:b.png");  // the first colon ends the frame
    for (const char* bad : {"", "30", "30:", ":a.png", "0:a.png", "-1:a.png", "x:a.png", "3x:a.png", "99999999999:a.png"}) {
        EXPECT_FALSE(ParseSnapshotRequest(bad)) << "'" << bad << "'";
    }
}

}  // namespace
}  // namespace zef::window
