#include "util/TimeTool.h"

#include <chrono>
#include <stdexcept>

#include "engine/app/WallClock.h"
#include "util/Log.h"

namespace zef {
namespace {

using namespace std::chrono;
using engine::WallClock;

std::int64_t OffsetAt(std::int64_t timestamp) {
    return WallClock::UtcOffset(WallClock::TimePoint(seconds(timestamp))).count();
}

std::int64_t NowSeconds() { return duration_cast<seconds>(WallClock::Now().time_since_epoch()).count(); }

// Seconds and whole days since the epoch of a local clock reading, rounding down.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// At least `width` digits, with leading zeros.
std::string Digits(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

}  // namespace

std::int64_t TimeTool::GetTimeStamp() { return NowSeconds(); }

std::int64_t TimeTool::GetTimeMillis() {
    return duration_cast<milliseconds>(WallClock::Now().time_since_epoch()).count();
}

std::int64_t TimeTool::GetDayTime(int year, int month, int day) {
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    if (month < 1 || month > 12 || day < 1 || !date.ok()) {
        throw std::invalid_argument("there is no date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                    std::to_string(day));
    }
    const std::int64_t localMidnight = sys_days(date).time_since_epoch().count() * 86400;
    // The offset at midnight may differ from the offset a guess lands on (daylight saving).
    std::int64_t instant = localMidnight - OffsetAt(localMidnight);
    instant = localMidnight - OffsetAt(instant);
    return instant;
}

std::int64_t TimeTool::GetTodayTime() {
    const DateData today = TimeStamp2Date(NowSeconds());
    return GetDayTime(today.year, today.month, today.day);
}

std::string TimeTool::GetTodayKey() {
    const DateData today = TimeStamp2Date(NowSeconds());
    return Digits(today.year, 4) + Digits(today.month, 2) + Digits(today.day, 2);
}

std::string TimeTool::GetMonthKey() {
    const DateData today = TimeStamp2Date(NowSeconds());
    return Digits(today.year, 4) + Digits(today.month, 2);
}

DateData TimeTool::TimeStamp2Date(std::int64_t timestamp) {
    const std::int64_t local = timestamp + OffsetAt(timestamp);
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t secondOfDay = local - days * 86400;
    const sys_days dayPoint{std::chrono::days(days)};
    const year_month_day date{dayPoint};
    const sys_days newYear{date.year() / January / 1};
    DateData result;
    result.year = static_cast<int>(date.year());
    result.month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.day = static_cast<int>(static_cast<unsigned>(date.day()));
    result.hour = static_cast<int>(secondOfDay / 3600);
    result.min = static_cast<int>(secondOfDay / 60 % 60);
    result.sec = static_cast<int>(secondOfDay % 60);
    result.yday = static_cast<int>((dayPoint - newYear).count()) + 1;
    result.wday = static_cast<int>(weekday(dayPoint).c_encoding()) + 1;
    return result;
}

void TimeTool::Test() {
    Log::I("TimeTool GetTimeStamp:{0} GetTimeMillis:{1}", GetTimeStamp(), GetTimeMillis());
    Log::I("TimeTool GetTodayTime:{0} GetTodayKey:{1} GetMonthKey:{2}", GetTodayTime(), GetTodayKey(), GetMonthKey());
}

}  // namespace zef
