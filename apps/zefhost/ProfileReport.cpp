/*
 * Combines two measurements of a run, the time spent in each path of host phases and the sampled
 * script stacks, into a flame-graph file and a one-line summary. Both profilers are started
 * together, and the two reports read what they have gathered. The file shares each path's measured
 * time among the stacks sampled in it, while the summary uses the frame lengths alone.
 */
#include "ProfileReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/loop/FrameProfile.h"
#include "engine/web/AtomicFile.h"
#include "lua/ScriptProfiler.h"

namespace zef::app {

namespace fs = std::filesystem;
using engine::FrameProfile;
using lua::ScriptProfiler;

namespace {

constexpr int kSampleIntervalMs = 1;

std::string Milliseconds(double seconds) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << seconds * 1000 << " ms";
    return text.str();
}

// The nearest-rank percentile of sorted lengths.
double Percentile(const std::vector<double>& sorted, double percent) {
    // For 10 lengths the 50th percentile has rank 5, which is index 4, and the 95th has rank 9.5
    // rounded up to 10, the longest.
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size())));
    // The clamp keeps a percentage of 0 on the first length. The list must not be empty;
    // FrameTimeSummary returns before calling when no frame ran.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void StartProfiling() {
    ScriptProfiler::Enable(kSampleIntervalMs);
    FrameProfile::Start();
}

void WriteProfile(const fs::path& file) {
    std::ostringstream lines;
    for (const auto& [path, seconds] : FrameProfile::PathSeconds()) {
        const double microseconds = seconds * 1e6;
        const auto sampled = ScriptProfiler::Samples().find(path);
        if (sampled == ScriptProfiler::Samples().end()) {
            // With no samples the whole time goes to the host path, and a path that rounds to 0
            // microseconds is left out.
            if (std::llround(microseconds) > 0) lines << path << ' ' << std::llround(microseconds) << '\n';
            continue;
        }
        std::int64_t total = 0;
        for (const auto& [stack, samples] : sampled->second) total += samples;
        for (const auto& [stack, samples] : sampled->second) {
            // A path of 900 microseconds with stacks of 2 and 1 samples gives them 600 and 300.
            const double share = microseconds * static_cast<double>(samples) / static_cast<double>(total);
            // An empty stack gets no separator, so its share is written against the host path
            // itself.
            lines << path << (stack.empty() ? "" : ";") << stack << ' ' << std::llround(share) << '\n';
        }
    }
    engine::WriteFileAtomically(file, lines.str(), engine::Durability::RenameOnly);
}

std::string FrameTimeSummary() {
    const auto& frames = FrameProfile::Frames();
    if (frames.empty()) return "no frame ran";
    std::vector<double> lengths;
    for (const auto& frame : frames) lengths.push_back(frame.seconds);
    std::sort(lengths.begin(), lengths.end());
    // Searched in the frames rather than the sorted lengths, which no longer tell which frame they
    // came from.
    const auto worst = std::max_element(frames.begin(), frames.end(),
                                        [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    const auto phase = std::max_element(worst->phaseSeconds.begin(), worst->phaseSeconds.end());
    // The position in phaseSeconds is used as the FramePhase value, so the array must keep the
    // order of that enum.
    const auto phaseName = engine::FramePhaseName(static_cast<engine::FramePhase>(phase - worst->phaseSeconds.begin()));
    return std::to_string(frames.size()) + " frames: median " + Milliseconds(Percentile(lengths, 50)) +
           ", 95th percentile " + Milliseconds(Percentile(lengths, 95)) + ", worst " + Milliseconds(worst->seconds) +
           " (frame " + std::to_string(worst->frame) + ", most of it " + phaseName + " " + Milliseconds(*phase) + ")";
}

}  // namespace zef::app
