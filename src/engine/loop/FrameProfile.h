#pragma once
// Where a frame's time goes, for `zefhost run --profile`. The frame and the host's phases in it
// (script calls, layout, drawing) are marked by scopes; while a profile is on, each scope adds
// its own time (less that of the phases inside it) to the path of phases open around it
// ("frame;scripts"), and each frame is kept with its length and the time of each phase.
// While no profile is on a scope costs one test. A phase opened inside the same phase (a
// script calling the host calling a script) counts as the outer one. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zef::engine {

enum class FramePhase { Frame, Scripts, Layout, Drawing };
constexpr std::size_t kFramePhaseCount = 4;
// "frame", "scripts", "layout", "drawing": the names the profile writes.
const char* FramePhaseName(FramePhase phase);

struct FrameRecord {
    std::int64_t frame = 0;
    double seconds = 0;
    std::array<double, kFramePhaseCount> phaseSeconds{};  // each phase's own time
};

class FrameProfile {
  public:

    static void Start();
    static bool active() { return sActive; }

    // The phases open now, outermost first, joined by ';' (empty outside a frame).
    static std::string CurrentPath();
    // Own seconds of each path of phases, over the whole profile.
    static const std::map<std::string, double>& PathSeconds();
    static const std::vector<FrameRecord>& Frames();

    class Scope {
      public:
        explicit Scope(FramePhase phase) {
            if (sActive) Open(phase);
        }
        ~Scope() {
            if (mOpened) Close();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        void Open(FramePhase phase);
        void Close();
        bool mOpened = false;
    };

  private:
    static inline bool sActive = false;
};

}  // namespace zef::engine
