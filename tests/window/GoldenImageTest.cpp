// The UI test screen (tests/content_src/ui_screen), played with its input script and
// snapshotted by `zefhost run --snapshot`, compared with tests/window/data/ui_screen.png
// channel by channel. On a difference the test writes the actual picture and a difference
// picture (each channel's absolute difference, opaque) into the working folder and names them.
// After an intended change of the picture, refresh the golden with
//   ZEF_REFRESH_GOLDENS=1 ZEFHOST=build/bin/zefhost build/bin/window_tests --gtest_filter='GoldenImage*'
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

constexpr int kTolerance = 8;  // per channel, for font rasteriser and rounding differences
constexpr const char* kFrame = "30";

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

TEST(GoldenImageTest, UiScreenMatchesItsGolden) {
    const char* zefhost = std::getenv("ZEFHOST");
    if (zefhost == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
    const fs::path source = fs::path(ZEF_SOURCE_DIR) / "tests/content_src/ui_screen";
    test::TempDir dir;
    ASSERT_EQ(RunQuietly(Quoted(zefhost) + " pack " + Quoted(source) + " " + Quoted(dir / "build"), dir / "pack.log"), 0)
        << test::ReadFile(dir / "pack.log");
    const fs::path actualPath = dir / "actual.png";
    const std::string run = Quoted(zefhost) + " run " + Quoted(dir / "build") + " --strict --data " + Quoted(dir / "data") +
                            " --input " + Quoted(source / "input.json") + " --frames " + kFrame + " --snapshot " +
                            kFrame + ":" + Quoted(actualPath);
    ASSERT_EQ(RunQuietly(run, dir / "run.log"), 0) << test::ReadFile(dir / "run.log");

    const fs::path goldenPath = fs::path(ZEF_TEST_DATA_DIR) / "ui_screen.png";
    if (const char* refresh = std::getenv("ZEF_REFRESH_GOLDENS"); refresh != nullptr && *refresh == '1') {
        fs::copy_file(actualPath, goldenPath, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "refreshed " << goldenPath;
    }
    const Picture actual = ReadPng(actualPath);
    const Picture golden = ReadPng(goldenPath);
    ASSERT_EQ(actual.width, golden.width);
    ASSERT_EQ(actual.height, golden.height);
    Picture difference;
    const int differing = CompareInto(actual, golden, difference);
    if (differing > 0) {
        const fs::path keptActual = fs::current_path() / "ui_screen.actual.png";
        const fs::path keptDifference = fs::current_path() / "ui_screen.diff.png";
        fs::copy_file(actualPath, keptActual, fs::copy_options::overwrite_existing);
        WritePng(difference, keptDifference);
        ADD_FAILURE() << differing << " pixels differ from " << goldenPath << " by more than " << kTolerance
                      << " in a channel; the picture drawn is " << keptActual << ", the difference "
                      << keptDifference;
    }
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
