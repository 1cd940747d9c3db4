/*
 * Answers from the system clock and time zone unless a fixed value is set. The fixed time and the
 * fixed offset are separate, so either can be set while the other still comes from the system.
 */
#include "engine/app/WallClock.h"

#include <ctime>

namespace zef::engine {

namespace {
struct ClockOverrides {
    std::optional<WallClock::TimePoint> now;
    std::optional<std::chrono::seconds> offset;
};

ClockOverrides& Overrides() {
    static ClockOverrides overrides;
    return overrides;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    return Overrides().now.value_or(std::chrono::system_clock::now());
}

std::chrono::seconds WallClock::UtcOffset(TimePoint when) {
    return UtcOffsetAt(std::chrono::system_clock::to_time_t(when));
}

std::chrono::seconds WallClock::UtcOffsetAt(std::int64_t unixSeconds) {
    if (Overrides().offset) return *Overrides().offset;
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A year that std::tm cannot hold makes the conversion fail; such times count as UTC.
    if (localtime_r(&seconds, &local) == nullptr) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

WallClock::TimePoint WallClock::LocalNow() {
    const TimePoint now = Now();
    // Both terms use one reading: 12:00 UTC with an offset of 7200 seconds gives 14:00.
    return now + UtcOffset(now);
}

void WallClock::SetNow(std::optional<TimePoint> now) {
    Overrides().now = now;
}
void WallClock::SetUtcOffset(std::optional<std::chrono::seconds> offset) {
    Overrides().offset = offset;
}
void WallClock::Reset() {
    Overrides() = ClockOverrides();
}

}  // namespace zef::engine
