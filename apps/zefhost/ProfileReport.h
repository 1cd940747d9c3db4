#pragma once
// What `zefhost run --profile FILE` writes once the run ends: every sampled script stack and
// the host's own time in each of its frame phases, in the collapsed-stack form flame-graph
// tools read (one stack per line, frames joined by ';', then a space and the count). Counts are
// microseconds. The time of each path of host phases ("frame;scripts") is measured; where
// script samples fell in it, that time is shared among their stacks in proportion to their
// samples (the sampling clock is coarser than its interval: the kernel's tick), so the counts
// add up to the measured time. Stacks start with the host phases ("frame;scripts;...").
#include <filesystem>
#include <string>

namespace zef::app {

// Turns the profilers on: call before the first Lua state is made.
void StartProfiling();
// Writes the collapsed stacks to `file` (through a temporary, renamed into place); throws
// std::runtime_error when it cannot.
void WriteProfile(const std::filesystem::path& file);
// "N frames: median A ms, 95th percentile B ms, worst C ms (frame F, most of it PHASE D ms)".
std::string FrameTimeSummary();

}  // namespace zef::app
