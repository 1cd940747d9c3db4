#include "util/TimeTool.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/app/WallClock.h"
#include "util/Log.h"

namespace zef {
namespace {

using namespace std::chrono;
using engine::WallClock;

std::int64_t OffsetAt(std::int64_t timestamp) { return WallClock::UtcOffsetAt(timestamp).count(); }

constexpr std::int64_t kDay = 86400;

// Seconds since 1970 of 00:00 on that date, read as UTC.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    return sys_days(date).time_since_epoch().count() * kDay;
}

[[noreturn]] void ThrowOutOfRange(const std::string& what) {
    throw std::out_of_range(what + " is outside the years " + std::to_string(TimeTool::kMinYear) + " to " +
                            std::to_string(TimeTool::kMaxYear));
}

void RequireYearInRange(std::int64_t year, const std::string& what) {
    if (year < TimeTool::kMinYear || year > TimeTool::kMaxYear) ThrowOutOfRange(what);
}

// The local clock reading at `instant`.
std::int64_t LocalAt(std::int64_t instant) { return instant + OffsetAt(instant); }

std::int64_t NowSeconds() { return duration_cast<seconds>(WallClock::Now().time_since_epoch()).count(); }

// Seconds and whole days since the epoch of a local clock reading, rounding down.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// At least `width` digits, with leading zeros.
std::string Digits(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// The local date and time at `timestamp`; none outside the years.
std::optional<DateData> LocalDate(std::int64_t timestamp) {
    // A day's margin for the zone offset; the year itself is checked below.
    const std::int64_t first = DaysFromCivil(TimeTool::kMinYear, 1, 1) - kDay;
    const std::int64_t last = DaysFromCivil(TimeTool::kMaxYear, 12, 31) + 2 * kDay;
    if (timestamp < first || timestamp >= last) return std::nullopt;
    const std::int64_t local = timestamp + OffsetAt(timestamp);
    const std::int64_t days = FloorDiv(local, kDay);
    const std::int64_t secondOfDay = local - days * kDay;
    const sys_days dayPoint{std::chrono::days(days)};
    const year_month_day date{dayPoint};
    const int year = static_cast<int>(date.year());
    if (year < TimeTool::kMinYear || year > TimeTool::kMaxYear) return std::nullopt;
    const sys_days newYear{date.year() / January / 1};
    DateData result;
    result.year = year;
    result.month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.day = static_cast<int>(static_cast<unsigned>(date.day()));
    result.hour = static_cast<int>(secondOfDay / 3600);
    result.min = static_cast<int>(secondOfDay / 60 % 60);
    result.sec = static_cast<int>(secondOfDay % 60);
    result.yday = static_cast<int>((dayPoint - newYear).count()) + 1;
    result.wday = static_cast<int>(weekday(dayPoint).c_encoding()) + 1;
    return result;
}

}  // namespace

std::int64_t TimeTool::GetTimeStamp() { return NowSeconds(); }

std::int64_t TimeTool::GetTimeMillis() {
    return duration_cast<milliseconds>(WallClock::Now().time_since_epoch()).count();
}

std::int64_t TimeTool::GetDayTime(int year, int month, int day) {
    const std::string date = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    RequireYearInRange(year, "the date " + date);
    if (month < 1 || month > 12 || day < 1 ||
        !year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))}
             .ok()) {
        throw std::invalid_argument("there is no date " + date);
    }
    const std::int64_t midnight = DaysFromCivil(year, month, day);
    // The day's first instant is the first whose local reading is midnight or later. Around
    // midnight the zone has the offset of the day before or of the day after; when neither
    // gives a midnight that exists (daylight saving starting at 00:00), the day starts at the
    // change, found by bisection between the two.
    std::int64_t early = midnight - std::max(OffsetAt(midnight - kDay), OffsetAt(midnight + kDay));
    std::int64_t late = midnight - std::min(OffsetAt(midnight - kDay), OffsetAt(midnight + kDay));
    if (LocalAt(early) >= midnight) return early;
    while (late - early > 1) {
        const std::int64_t middle = early + (late - early) / 2;
        (LocalAt(middle) >= midnight ? late : early) = middle;
    }
    return late;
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
    const std::optional<DateData> date = LocalDate(timestamp);
    if (!date) ThrowOutOfRange("the timestamp " + std::to_string(timestamp) + " (seconds since 1970)");
    return *date;
}

bool TimeTool::IsInRange(std::int64_t timestamp) {
    return LocalDate(timestamp).has_value();
}

void TimeTool::Test() {
    Log::I("TimeTool GetTimeStamp:{0} GetTimeMillis:{1}", GetTimeStamp(), GetTimeMillis());
    Log::I("TimeTool GetTodayTime:{0} GetTodayKey:{1} GetMonthKey:{2}", GetTodayTime(), GetTodayKey(), GetMonthKey());
}

}  // namespace zef
