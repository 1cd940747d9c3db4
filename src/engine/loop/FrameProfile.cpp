/*
 * Keeps a stack of open phases and turns each closing one's steady-clock time into own seconds,
 * summed by path over the profile and by phase within the frame. A closing phase charges its full
 * length to the one around it, and the outermost stores the frame's record. Scopes must close in
 * reverse order of opening, since closing takes the top of the stack.
 */
#include "engine/loop/FrameProfile.h"

#include "engine/loop/Time.h"

#include <chrono>

namespace zef::engine {

namespace {

using Clock = std::chrono::steady_clock;

struct OpenPhase {
    FramePhase phase;
    Clock::time_point start;
    double innerSeconds = 0;
};

std::vector<OpenPhase> sOpen;
std::map<std::string, double> sPathSeconds;
std::vector<FrameRecord> sFrames;
FrameRecord sFrame;

}  // namespace

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Frame: return "frame";
        case FramePhase::Scripts: return "scripts";
        case FramePhase::Layout: return "layout";
        case FramePhase::Drawing: return "drawing";
    }
    return "?";
}

void FrameProfile::Start() {
    sActive = true;
}

const std::map<std::string, double>& FrameProfile::PathSeconds() {
    return sPathSeconds;
}

const std::vector<FrameRecord>& FrameProfile::Frames() {
    return sFrames;
}

std::string FrameProfile::CurrentPath() {
    std::string path;
    for (const OpenPhase& open : sOpen) {
        if (!path.empty()) path += ';';
        path += FramePhaseName(open.phase);
    }
    return path;
}

void FrameProfile::Scope::Open(FramePhase phase) {
    // Only the innermost phase is compared; mOpened stays false, so the outer scope alone closes
    // it.
    if (!sOpen.empty() && sOpen.back().phase == phase) return;
    if (sOpen.empty() && phase != FramePhase::Frame) return;  // only a frame's phases are profiled
    sOpen.push_back({phase, Clock::now()});
    mOpened = true;
}

// With 4 ms of scripts in a 10 ms frame, "frame;scripts" gains 4 and "frame" 6.
void FrameProfile::Scope::Close() {
    const OpenPhase closing = sOpen.back();
    const double seconds = std::chrono::duration<double>(Clock::now() - closing.start).count();
    const double own = seconds > closing.innerSeconds ? seconds - closing.innerSeconds : 0;
    // Must come before the pop, as the path ends with the closing phase.
    sPathSeconds[CurrentPath()] += own;
    sFrame.phaseSeconds[static_cast<std::size_t>(closing.phase)] += own;
    sOpen.pop_back();
    if (!sOpen.empty()) {
        sOpen.back().innerSeconds += seconds;
        return;
    }
    sFrame.frame = Time::frameCount();
    sFrame.seconds = seconds;
    sFrames.push_back(sFrame);
    sFrame = FrameRecord{};
}

}  // namespace zef::engine
