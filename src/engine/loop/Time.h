#pragma once
// Frame time. `TimeState` is owned by the player and advanced by each frame; `Time` is the
// static face that components and scripts read, from the current player (zeros and the
// defaults when there is none).
#include <cstdint>

namespace zef::engine {

struct TimeState {
    double time = 0;               // scaled seconds since the first frame
    double unscaledTime = 0;       // real seconds fed to the frames
    double deltaTime = 0;          // this frame, scaled and capped at maximumDeltaTime
    double unscaledDeltaTime = 0;  // this frame as fed
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;  // frames begun; 1 during the first frame
    bool inFixedStep = false;
};

class Time {
  public:
    // Inside FixedUpdate these read the fixed step, as a fixed step is the frame there.
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
    static double timeAsDouble();
};

}  // namespace zef::engine
