/*
 * Keeps named start times and a short list of recent frame times, and works out elapsed and
 * average times from them. MarkStart and PrintUseTime do nothing while logging is off, whereas
 * frame times are collected regardless. All state is static and has no locking, so calls from
 * several threads must be serialised by the caller.
 */
#include "util/PerfTool.h"

#include <algorithm>
#include <numeric>

#include "util/Log.h"

namespace zef {

namespace {
double MillisecondsBetween(std::chrono::system_clock::time_point from,
                           std::chrono::system_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

void PerfTool::MarkStart(const std::string& key) {
    if (!logEnable) return;
    // Marking the same key again restarts its timing.
    startDateDict[key] = Clock::now();
    Log::I("[PerfTool] MarkStart: {0}", key);
}

double PerfTool::GetUseTime(const std::string& key) {
    // The mark is only read, so one start can be measured several times.
    auto mark = startDateDict.find(key);
    auto start = mark != startDateDict.end() ? mark->second : Clock::now();
    return MillisecondsBetween(start, Clock::now());
}

void PerfTool::PrintUseTime(const std::string& key) {
    if (!logEnable) return;
    Log::I("[PerfTool] PrintUseTime => {0} use {1} ms", key, GetUseTime(key));
}

void PerfTool::OnUpdate(double dt) {
    timeList.push_front(dt);
    // One entry is added per call, so removing one is enough to keep the limit.
    if (timeList.size() > kMaxFrameTimes) timeList.pop_back();
}

double PerfTool::LastFrameTime() {
    return timeList.empty() ? 0.0 : timeList.front();
}

double PerfTool::GetAvgFrameTime(int num) {
    // Checked before the cast below, which would turn a negative number into a huge count.
    if (num <= 0 || timeList.empty()) return 0.0;
    // Early on there are fewer frames than asked for: with 3 recorded, the average over 10 divides
    // by 3.
    auto count = std::min<std::size_t>(static_cast<std::size_t>(num), timeList.size());
    double sum =
        std::accumulate(timeList.begin(), timeList.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
    return sum / static_cast<double>(count);
}

void PerfTool::Reset() {
    logEnable = false;
    startDateDict.clear();
    timeList.clear();
}

}  // namespace zef
