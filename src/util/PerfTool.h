#pragma once
// Start-up timing marks and the last ten frame times the scripts report. All static; an
// instance has no state. Marks are recorded and printed only while logging is enabled.
#include <chrono>
#include <deque>
#include <map>
#include <string>

namespace zef {

class PerfTool {
  public:
    static void SetLogEnable(bool enable) { logEnable = enable; }
    static bool LogEnabled() { return logEnable; }

    static void MarkStart(const std::string& key);
    // Milliseconds from the mark of `key` to now; for a key without a mark, the time between
    // two readings of the clock.
    static double GetUseTime(const std::string& key);
    static void PrintUseTime(const std::string& key);

    static void OnUpdate(double dt);
    static double LastFrameTime();
    static double Avg2FrameTime() { return GetAvgFrameTime(2); }
    static double Avg5FrameTime() { return GetAvgFrameTime(5); }
    static double Avg10FrameTime() { return GetAvgFrameTime(10); }

    // Forgets marks and frame times and turns logging off (tests).
    static void Reset();

  private:
    using Clock = std::chrono::system_clock;
    static double GetAvgFrameTime(int num);

    static inline bool logEnable = false;
    static inline std::map<std::string, Clock::time_point> startDateDict;
    static inline std::deque<double> timeList;  // newest first, at most kMaxFrameTimes
    static constexpr std::size_t kMaxFrameTimes = 10;
};

}  // namespace zef
