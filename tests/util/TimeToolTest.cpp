#include "util/TimeTool.h"

#include <gtest/gtest.h>

#include <chrono>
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

}  // namespace
}  // namespace zef
