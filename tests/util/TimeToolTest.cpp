#include "util/TimeTool.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/app/WallClock.h"

namespace zef {
namespace {

using engine::WallClock;

// Runs the test in the zone `tz` (POSIX TZ syntax), restoring the old one afterwards.
class ZoneScope {
  public:
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) mOld = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        if (mOld) {
            setenv("TZ", mOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        WallClock::Reset();
    }

  private:
    std::optional<std::string> mOld;
};

void SetNow(std::int64_t seconds) { WallClock::SetNow(WallClock::TimePoint(std::chrono::seconds(seconds))); }

TEST(TimeToolTest, TheEpochEastAndWestOfUtc) {
    {
        ZoneScope zone("XST-9");  // nine hours east
        const DateData date = TimeTool::TimeStamp2Date(0);
        EXPECT_EQ(date, (DateData{1970, 1, 1, 9, 0, 0, 1, 5}));  // a Thursday
        EXPECT_EQ(TimeTool::GetDayTime(1970, 1, 1), -9 * 3600);
    }
    {
        ZoneScope zone("YST5");  // five hours west
        const DateData date = TimeTool::TimeStamp2Date(0);
        EXPECT_EQ(date, (DateData{1969, 12, 31, 19, 0, 0, 365, 4}));  // a Wednesday
        EXPECT_EQ(TimeTool::GetDayTime(1970, 1, 1), 5 * 3600);
    }
}

TEST(TimeToolTest, KeysChangeAtLocalMidnightAndMonthEnds) {
    ZoneScope zone("XST-9");
    // 2024-02-29 14:59:59 UTC is 23:59:59 local; one second later it is 1 March locally.
    const std::int64_t lastSecond = 1709218799;
    SetNow(lastSecond);
    EXPECT_EQ(TimeTool::GetTodayKey(), "20240229");
    EXPECT_EQ(TimeTool::GetMonthKey(), "202402");
    EXPECT_EQ(TimeTool::GetTodayTime(), TimeTool::GetDayTime(2024, 2, 29));
    SetNow(lastSecond + 1);
    EXPECT_EQ(TimeTool::GetTodayKey(), "20240301");
    EXPECT_EQ(TimeTool::GetMonthKey(), "202403");
    EXPECT_EQ(TimeTool::GetTodayTime(), lastSecond + 1);
    EXPECT_EQ(TimeTool::GetTimeStamp(), lastSecond + 1);
    EXPECT_EQ(TimeTool::GetTimeMillis(), (lastSecond + 1) * 1000);
    SetNow(1709942400);  // 2024-03-09 00:00 UTC: leading zeros in month and day
    EXPECT_EQ(TimeTool::GetTodayKey(), "20240309");
}

TEST(TimeToolTest, WeekdaysRunFromSundayOneToSaturdaySeven) {
    ZoneScope zone("UTC0");
    EXPECT_EQ(TimeTool::TimeStamp2Date(1710028800).wday, 1);  // Sunday 2024-03-10
    EXPECT_EQ(TimeTool::TimeStamp2Date(1709942400).wday, 7);  // Saturday 2024-03-09
    EXPECT_EQ(TimeTool::TimeStamp2Date(1735603200).yday, 366);  // 2024-12-31
    EXPECT_THROW(TimeTool::GetDayTime(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(TimeTool::GetDayTime(2024, 13, 1), std::invalid_argument);
}

// Where daylight saving starts at 00:00, midnight does not exist: the day starts at 01:00.
TEST(TimeToolTest, ADayStartsAtItsFirstInstantWhereMidnightIsSkipped) {
    const struct {
        const char* zone;
        int year, month, day;
        std::int64_t firstInstant;  // 03:00 UTC and 04:00 UTC, 01:00 local
    } days[] = {
        {"America/Sao_Paulo", 2018, 11, 4, 1541300400},
        {"America/Santiago", 2024, 9, 8, 1725768000},
    };
    for (const auto& [zone, year, month, day, firstInstant] : days) {
        ZoneScope scope(zone);
        EXPECT_EQ(TimeTool::GetDayTime(year, month, day), firstInstant) << zone;
        const DateData start = TimeTool::TimeStamp2Date(firstInstant);
        EXPECT_EQ((std::array{start.day, start.hour}), (std::array{day, 1})) << zone;
        SetNow(firstInstant + 3600);
        EXPECT_EQ(TimeTool::GetTodayTime(), firstInstant) << zone;
        // The day before starts at its midnight as usual.
        const DateData before = TimeTool::TimeStamp2Date(TimeTool::GetDayTime(year, month, day - 1));
        EXPECT_EQ((std::array{before.day, before.hour, before.min}), (std::array{day - 1, 0, 0})) << zone;
    }
}

TEST(TimeToolTest, DatesOutsideTheYearsAreRefusedAndOffsetsHoldOverThemAll) {
    ZoneScope zone("Asia/Tokyo");
    const std::int64_t millis = 1735689600000;  // 2025-01-01 in milliseconds, passed as seconds
    EXPECT_THROW(TimeTool::TimeStamp2Date(millis), std::out_of_range);
    EXPECT_THROW(TimeTool::TimeStamp2Date(INT64_MIN), std::out_of_range);
    EXPECT_THROW(TimeTool::GetDayTime(2024 + 65536, 3, 9), std::out_of_range);
    EXPECT_THROW(TimeTool::GetDayTime(32768, 1, 1), std::out_of_range);
    EXPECT_THROW(TimeTool::GetDayTime(0, 1, 1), std::out_of_range);
    // 1 June, 00:00 UTC, in Tokyo: its local mean time (+9:18:59) before 1888, +9:00 after 2262
    // too, where a count of nanoseconds would wrap.
    const struct {
        std::int64_t utcMidnight;
        std::array<int, 5> local;  // year, day, hour, min, sec
    } readings[] = {
        {-11662963200, {1600, 1, 9, 18, 59}},
        {10426838400, {2300, 1, 9, 0, 0}},
        {253383811200, {9999, 1, 9, 0, 0}},
    };
    for (const auto& [utcMidnight, local] : readings) {
        const DateData date = TimeTool::TimeStamp2Date(utcMidnight);
        EXPECT_EQ((std::array{date.year, date.day, date.hour, date.min, date.sec}), local) << utcMidnight;
    }
    EXPECT_EQ(TimeTool::TimeStamp2Date(TimeTool::GetDayTime(9999, 12, 31)).year, 9999);
    EXPECT_EQ(TimeTool::TimeStamp2Date(TimeTool::GetDayTime(1, 1, 1)).year, 1);
}

}  // namespace
}  // namespace zef
