/*
 * Checks the log, file, digest and time helpers of the seed tools through their static functions.
 * The fixture gives each test a temporary folder and a capturing log, so results are read back
 * from disk or from the recorded messages. The log level and the wall clock are shared by the
 * whole process, so tests set them freely and the fixture puts them back afterwards. The time
 * tests pin both the instant and the UTC offset before asking anything.
 */
#include "seed/SeedTools.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/app/WallClock.h"
#include "engine/log/LogSinks.h"
#include "support/TempDir.h"

namespace zef::seed {
namespace {

using zef::engine::CaptureSink;
using zef::engine::LogType;
using zef::engine::WallClock;

class SeedToolsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Runs after a failed assertion too, so a test that stops at level None or with a moved
        // clock cannot affect the next one.
        Log::Level = LogLevel::Normal;
        WallClock::Reset();
    }
    zef::test::TempDir dir;
    CaptureSink log;
};

TEST_F(SeedToolsTest, LogPrefixesAndFiltersByLevel) {
    // Without arguments the text is not treated as a format, so the braces stay; with arguments,
    // as in the next call, they are replaced.
    Log::Info("plain {0}");
    Log::Info("deal {0} of {1}", 3, "d1");
    EXPECT_EQ("[SolitaireSeed] plain {0}", log.messages().at(0).message);
    EXPECT_EQ("[SolitaireSeed] deal 3 of d1", log.messages().at(1).message);

    Log::Level = LogLevel::Warning;
    // Emptying the capture makes the indexes and the count below start again from zero.
    log.Clear();
    Log::Info("dropped");
    Log::Warning("kept");
    // A boolean argument is written as "True", with a capital letter.
    Log::Error("kept {0}", true);
    ASSERT_EQ(2u, log.messages().size());
    EXPECT_EQ(LogType::Warning, log.messages()[0].type);
    EXPECT_EQ("[SolitaireSeed] kept True", log.messages()[1].message);

    Log::Level = LogLevel::Exception;
    log.Clear();
    Log::Error("dropped");
    // An exception is logged with its bare text, without the prefix the other levels get.
    Log::Exception(std::runtime_error("boom"));
    ASSERT_EQ(1u, log.messages().size());
    EXPECT_EQ(LogType::Exception, log.messages()[0].type);
    EXPECT_EQ("boom", log.messages()[0].message);

    // The capture is not cleared here, so a count still at 1 means that None drops exceptions as
    // well.
    Log::Level = LogLevel::None;
    Log::Exception(std::runtime_error("dropped"));
    EXPECT_EQ(1u, log.messages().size());
}

TEST_F(SeedToolsTest, FilesAreWrittenWithFoldersAndWithoutMark) {
    const auto path = dir / "a/b/c.json";
    FileTool::SaveFile(path, "text\xC3\xA9");
    // Read with the test helper, because FileTool::ReadFile drops a leading byte order mark and
    // would hide one written by mistake.
    EXPECT_EQ("text\xC3\xA9", zef::test::ReadFile(path));
    FileTool::SaveFile(path, "new");
    EXPECT_EQ("new", FileTool::ReadFile(path));
    // Overwriting must leave no ".saving" file beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir / "a/b/c.json.saving"));

    FileTool::CopyFile(path, dir / "copy/d.json");
    EXPECT_EQ("new", FileTool::ReadFile(dir / "copy/d.json"));
    FileTool::DeleteFile(path);
    // Deleting twice shows that a missing file is no error here. Reading one gives empty text,
    // while copying one throws.
    FileTool::DeleteFile(path);
    EXPECT_EQ("", FileTool::ReadFile(path));
    EXPECT_THROW(FileTool::CopyFile(path, dir / "e"), std::runtime_error);

    dir.Write("bom.txt", "\xEF\xBB\xBF{}");
    EXPECT_EQ("{}", FileTool::ReadFile(dir / "bom.txt"));
    // A folder is not taken for a missing file: reading it throws instead of giving empty text.
    EXPECT_THROW(FileTool::ReadFile(dir.path()), std::runtime_error);
    dir.Write("file", "x");
    // "file" is a regular file, so no folder of that name can be made to hold "under".
    EXPECT_ANY_THROW(FileTool::SaveFile(dir / "file/under", "y"));
}

TEST_F(SeedToolsTest, Md5Digests) {
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", MD5Tool::GetStringMd5(""));
    EXPECT_EQ("9e107d9d372bb6826bd81d3542a419d6",
              MD5Tool::GetStringMd5("The quick brown fox jumps over the lazy dog"));
    // Empty bytes give no digest at all, unlike the empty string above, which gets the MD5 of zero
    // bytes.
    EXPECT_EQ(std::nullopt, MD5Tool::BuildBytesMd5({}));
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", MD5Tool::BuildBytesMd5(abc));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", MD5Tool::BuildFileMd5(dir.Write("abc", "abc")));

    EXPECT_EQ(std::nullopt, MD5Tool::BuildFileMd5(dir / "missing"));
    // The single error comes from the missing file, so the empty byte input above was refused
    // without logging.
    EXPECT_EQ(1u, log.Count(LogType::Error));
}

TEST_F(SeedToolsTest, LocalDaysAndTicks) {
    // 2024-03-10 23:59:00 at UTC+8 is 15:59:00 UTC.
    const std::int64_t lateEvening = 1710086340;
    WallClock::SetNow(std::chrono::system_clock::from_time_t(lateEvening));
    WallClock::SetUtcOffset(std::chrono::hours(8));
    // The offset does not move the timestamp, which stays in Unix seconds; only the ticks below
    // are shifted.
    EXPECT_EQ(lateEvening, TimeTool::GetCurrentLocalTimestamp());
    // Ticks count the local wall time, 8 hours ahead of UTC.
    EXPECT_EQ(621355968000000000 + (lateEvening + 8 * 3600) * 10000000, TimeTool::GetLocalTicks());

    // At the clock's last instant (in 2262) the local ticks still count on.
    WallClock::SetNow(std::chrono::system_clock::time_point::max());
    // A tick is 100 nanoseconds, hence the division by 100. The 8 hours are added as 288000000000
    // ticks, which fits; added in nanoseconds to the clock's maximum they would overflow.
    EXPECT_EQ(621355968000000000 + INT64_MAX / 100 + std::int64_t{8} * 3600 * 10000000,
              TimeTool::GetLocalTicks());
    EXPECT_TRUE(TimeTool::IsToday(TimeTool::GetCurrentLocalTimestamp()));
}

// Times whose local date lies outside the years 1 to 9999 are refused, never wrapped.
TEST_F(SeedToolsTest, TimesOutsideTheYearsAreRefused) {
    const std::int64_t lateEvening = 1710086340;  // 2024-03-10 23:59:00 at UTC+8
    WallClock::SetNow(std::chrono::system_clock::from_time_t(lateEvening));
    WallClock::SetUtcOffset(std::chrono::hours(8));
    // Local midnight at UTC+8 comes 8 hours before UTC midnight, so both limits are moved back by
    // 8 * 3600 seconds.
    const std::int64_t year1 = -62135596800 - 8 * 3600;      // 0001-01-01 00:00 local
    const std::int64_t year10000 = 253402300800 - 8 * 3600;  // 10000-01-01 00:00 local
    struct Case {
        const char* name;
        std::int64_t time;
        std::optional<bool> today;  // none: refused
    };
    // Now is 23:59 local time, so 23 hours back is 00:59 on the same day, 24 hours back is 23:59
    // the day before, and 120 seconds on is 00:01 the next day.
    const Case cases[] = {
        {"earlier today", lateEvening - 23 * 3600, true},
        {"yesterday", lateEvening - 24 * 3600, false},
        {"tomorrow", lateEvening + 120, false},
        // 2^64 nanoseconds later, in 2608: as nanoseconds it would wrap onto today.
        {"584 years on", lateEvening + 18446744073, false},
        {"first second of year 1", year1, false},
        {"last second of year 9999", year10000 - 1, false},
        {"milliseconds passed as seconds", lateEvening * 1000, std::nullopt},
        {"before year 1", year1 - 1, std::nullopt},
        {"after year 9999", year10000, std::nullopt},
        {"largest", INT64_MAX, std::nullopt},
        {"smallest", INT64_MIN, std::nullopt},
    };
    for (const Case& time : cases) {
        SCOPED_TRACE(time.name);
        // IsInRange has to agree with IsToday: it is false for exactly the times on which IsToday
        // throws.
        EXPECT_EQ(time.today.has_value(), TimeTool::IsInRange(time.time));
        if (time.today) {
            EXPECT_EQ(*time.today, TimeTool::IsToday(time.time));
            continue;
        }
        try {
            TimeTool::IsToday(time.time);
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_EQ("[SolitaireSeed] TimeTool: the time " + std::to_string(time.time) +
                          " (Unix seconds) is outside the years 1 to 9999",
                      error.what());
        }
    }
}

}  // namespace
}  // namespace zef::seed
