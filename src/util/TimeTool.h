#pragma once
// Unix timestamps, local-midnight timestamps, daily and monthly keys, and local calendar dates
// for the scripts. "Local" is the device's time zone; "now" and the zone come from the wall
// clock (engine/app/WallClock.h), which tests can fix.
#include <cstdint>
#include <string>

namespace zef {

// A local calendar date and time: month 1-12, day 1-31, hour 0-23, min and sec 0-59, yday the
// day of the year (1 = 1 January), wday the day of the week (1 = Sunday ... 7 = Saturday).
struct DateData {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int min = 0;
    int sec = 0;
    int yday = 0;
    int wday = 0;

    friend bool operator==(const DateData&, const DateData&) = default;
};

class TimeTool {
  public:
    // Seconds (milliseconds) since 1970-01-01 00:00 UTC.
    static std::int64_t GetTimeStamp();
    static std::int64_t GetTimeMillis();
    // The instant of local midnight at the start of that date. Throws std::invalid_argument
    // for a date that does not exist.
    static std::int64_t GetDayTime(int year, int month, int day);
    static std::int64_t GetTodayTime();
    // Today as "yyyyMMdd", this month as "yyyyMM" (local).
    static std::string GetTodayKey();
    static std::string GetMonthKey();
    static DateData TimeStamp2Date(std::int64_t timestamp);
    // Logs a few of these values as a self-check.
    static void Test();
};

}  // namespace zef
