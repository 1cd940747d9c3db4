#pragma once
// The wall clock: system time and the local time zone's offset from UTC. Host code reads
// "now" only here, so tests can fix the date and the zone. Main thread only.
#include <chrono>
#include <cstdint>
#include <optional>

namespace zef::engine {

class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // System time, or the fixed time a test set.
    static TimePoint Now();
    // Offset of local time from UTC at `when` (daylight saving included), or the fixed one.
    static std::chrono::seconds UtcOffset(TimePoint when);
    // The same at a count of seconds since 1970: valid over every year a 64-bit time_t holds,
    // where a TimePoint (nanoseconds) wraps beyond 1677-2262.
    static std::chrono::seconds UtcOffsetAt(std::int64_t unixSeconds);
    static std::chrono::seconds UtcOffset() { return UtcOffset(Now()); }
    // Now() as read on a local clock: UTC plus the offset.
    static TimePoint LocalNow();

    // Fixes (or, with nullopt, releases) the time and the zone offset.
    static void SetNow(std::optional<TimePoint> now);
    static void SetUtcOffset(std::optional<std::chrono::seconds> offset);
    static void Reset();
};

}  // namespace zef::engine
