/*
 * Checks what reaches the log through Log and PerfTool, reading it back from a CaptureSink that
 * each fixture holds for the length of a test. The log level and PerfTool's marks, switch and
 * frame times are reached through static calls and so outlive a test; the fixtures put them back.
 * Log tests cover filtering by level and formatting of arguments, PerfTool tests cover timing
 * marks and frame-time averages.
 */
#include "util/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/LogSinks.h"
#include "util/PerfTool.h"

namespace zef {
namespace {

using engine::CaptureSink;
using engine::LogType;

class LogTest : public ::testing::Test {
  protected:
    // The level is shared by the whole process: without this, the last one set would filter the
    // messages of later tests.
    void TearDown() override { Log::SetLevel(LogLevel::Normal); }
    CaptureSink capture;
};

TEST_F(LogTest, LevelFiltersEachKind) {
    struct Case {
        LogLevel level;
        std::size_t infos, warnings, errors, exceptions;
    };
    // Each level lets through its own kind and the more severe ones. Max passes the same four
    // messages as Normal.
    const Case cases[] = {
        {LogLevel::None, 0, 0, 0, 0},    {LogLevel::Exception, 0, 0, 0, 1}, {LogLevel::Error, 0, 0, 1, 1},
        {LogLevel::Warning, 0, 1, 1, 1}, {LogLevel::Normal, 1, 1, 1, 1},    {LogLevel::Max, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // The sink lives for the whole test, so earlier rounds' messages would add to these
        // counts.
        capture.Clear();
        Log::SetLevel(c.level);
        Log::I("info");
        Log::W("warning");
        Log::E("error");
        Log::E(std::runtime_error("boom"));
        SCOPED_TRACE(static_cast<int>(c.level));
        EXPECT_EQ(capture.Count(LogType::Info), c.infos);
        EXPECT_EQ(capture.Count(LogType::Warning), c.warnings);
        EXPECT_EQ(capture.Count(LogType::Error), c.errors);
        EXPECT_EQ(capture.Count(LogType::Exception), c.exceptions);
    }
}

TEST_F(LogTest, TextWithoutArgumentsIsLoggedAsItStands) {
    Log::I("value {0} stays");
    // An empty argument list must behave like no list at all: the braces stay and are not treated
    // as a missing argument.
    Log::I("value {0} stays", std::vector<FormatArg>{});
    ASSERT_EQ(capture.messages().size(), 2u);
    EXPECT_EQ(capture.messages()[0].message, "value {0} stays");
    EXPECT_EQ(capture.messages()[1].message, "value {0} stays");
}

TEST_F(LogTest, ArgumentsFillTheFormat) {
    Log::I("{0} has {1}", std::string("deck"), 52);
    Log::W("{0}", true);
    // D2 pads to at least two digits, so 7 becomes "07".
    Log::E("code {0:D2}", 7);
    ASSERT_EQ(capture.messages().size(), 3u);
    EXPECT_EQ(capture.messages()[0].message, "deck has 52");
    EXPECT_EQ(capture.messages()[1].message, "True");
    EXPECT_EQ(capture.messages()[2].message, "code 07");
}

class PerfToolTest : public ::testing::Test {
  protected:
    void SetUp() override { PerfTool::Reset(); }
    void TearDown() override { PerfTool::Reset(); }
    CaptureSink capture;
};

TEST_F(PerfToolTest, MarksAreLoggedOnlyWhenEnabled) {
    // Reset leaves logging off, so neither call may write anything.
    PerfTool::MarkStart("boot");
    PerfTool::PrintUseTime("boot");
    EXPECT_TRUE(capture.messages().empty());

    PerfTool::SetLogEnable(true);
    PerfTool::MarkStart("boot");
    // Switching the log off silences PrintUseTime but keeps the mark, which the later print still
    // finds.
    PerfTool::SetLogEnable(false);
    PerfTool::PrintUseTime("boot");
    EXPECT_GE(PerfTool::GetUseTime("boot"), 0.0);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].message, "[PerfTool] MarkStart: boot");

    PerfTool::SetLogEnable(true);
    PerfTool::PrintUseTime("boot");
    ASSERT_EQ(capture.messages().size(), 2u);
    // rfind with position 0 only matches at the start, making this a prefix test; the measured
    // time after it varies.
    EXPECT_EQ(capture.messages()[1].message.rfind("[PerfTool] PrintUseTime => boot use ", 0), 0u);
}

TEST_F(PerfToolTest, UnmarkedKeyMeasuresAboutNothing) {
    EXPECT_LT(PerfTool::GetUseTime("never"), 50.0);
}

TEST_F(PerfToolTest, KeepsTheTenNewestFrameTimes) {
    EXPECT_EQ(PerfTool::LastFrameTime(), 0.0);
    EXPECT_EQ(PerfTool::Avg5FrameTime(), 0.0);
    // With fewer than five frames the average divides by those present: (1 + 2 + 3) / 3 = 2, and
    // the last two give (2 + 3) / 2 = 2.5.
    for (int i = 1; i <= 3; ++i) PerfTool::OnUpdate(i);
    EXPECT_DOUBLE_EQ(PerfTool::Avg5FrameTime(), 2.0);
    EXPECT_DOUBLE_EQ(PerfTool::Avg2FrameTime(), 2.5);
    for (int i = 4; i <= 11; ++i) PerfTool::OnUpdate(i);
    EXPECT_EQ(PerfTool::LastFrameTime(), 11.0);
    // 65 / 10 = 6.5; had the first frame been kept as an eleventh, the result would be 66 / 11 =
    // 6.
    EXPECT_DOUBLE_EQ(PerfTool::Avg10FrameTime(), 6.5);  // 2..11; the first is gone
}

}  // namespace
}  // namespace zef
