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
    // Every face takes and gives dates of these years only (four-digit years, as the keys
    // write them); outside them it throws std::out_of_range, rather than wrapping.
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    // The first instant of that local date: midnight, or the moment daylight saving starts
    // where it starts at 00:00. Throws std::invalid_argument for a date that does not exist.
    static std::int64_t GetDayTime(int year, int month, int day);
    static std::int64_t GetTodayTime();
    // Today as "yyyyMMdd", this month as "yyyyMM" (local).
    static std::string GetTodayKey();
    static std::string GetMonthKey();
    // Throws std::out_of_range for a timestamp whose local date is outside the years (a count
    // of milliseconds passed as seconds is).
    static DateData TimeStamp2Date(std::int64_t timestamp);
    // Whether the local date at `timestamp` lies within the years: TimeStamp2Date takes it.
    static bool IsInRange(std::int64_t timestamp);
    // Logs a few of these values as a self-check.
    static void Test();
};

}  // namespace zef
