/*
 * Drives the world through frames: Run picks each frame's dt and paces it, and Step advances the
 * clocks, then runs input, hooks and the world's callbacks in a fixed order. Scaled time gathers
 * in an accumulator that the fixed steps use up, the rest being carried to later frames. Quit only
 * sets a flag that Run tests between frames, so a frame under way finishes.
 */
#include "engine/loop/Player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/log/EngineLog.h"
#include "engine/loop/FrameProfile.h"
#include "engine/routine/RoutineScheduler.h"

namespace zef::engine {

namespace {
// Accumulated time is compared with a little slack so that frames of exactly
// fixedDeltaTime give one fixed step each despite rounding.
constexpr double kFixedStepSlack = 1e-9;
}  // namespace

Player::Player() : mPrevious(sCurrent) {
    sCurrent = this;
}

// Objects go first, so a current player is still the one Current() gives during their callbacks.
Player::~Player() {
    mWorld.DestroyAll();
    if (sCurrent == this) sCurrent = mPrevious;
}

void Player::Step(double dt) {
    // Thrown before the flag is touched, so the outer frame keeps its mark.
    if (mInFrame) throw std::logic_error("Player::Step called from inside a frame");
    struct FrameFlag {
        bool& inFrame;
        explicit FrameFlag(bool& flag) : inFrame(flag) { inFrame = true; }
        ~FrameFlag() { inFrame = false; }
    } frameFlag(mInFrame);
    const FrameProfile::Scope profiled(FramePhase::Frame);
    World::DispatchScope scope(mWorld);
    AdvanceTime(dt);
    mInput.BeginFrame();
    mWorld.routines().BeginFrame();
    mFrameHooks.Raise([](const auto& hook) { CallLoggingExceptions(hook); });
    mWorld.RunPendingStarts();
    RunFixedSteps();
    mWorld.RunPendingStarts();
    mWorld.RunUpdate();
    mWorld.routines().ResumeDue();
    mWorld.RunLateUpdate();
    mWorld.RunOnGUI();
    mWorld.RunEndOfFrame();
    mFrameEndHooks.Raise([](const auto& hook) { CallLoggingExceptions(hook); });
}

// The cap comes before the scale and spares unscaled time: dt 0.5 with a maximum of 0.1 and
// timeScale 2 gives deltaTime 0.2, while unscaledTime grows by 0.5.
void Player::AdvanceTime(double dt) {
    if (!(dt > 0)) dt = 0;  // also catches NaN
    mTime.frameCount++;
    mTime.unscaledDeltaTime = dt;
    mTime.deltaTime = std::min(dt, mTime.maximumDeltaTime) * mTime.timeScale;
    mTime.unscaledTime += dt;
    mTime.time += mTime.deltaTime;
    mTime.realtimeSinceStartup += dt;
    mFixedAccumulator += mTime.deltaTime;
}

void Player::RunFixedSteps() {
    const double step = mTime.fixedDeltaTime;
    if (!(step > 0)) return;
    mTime.inFixedStep = true;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame.
    while (mFixedAccumulator + kFixedStepSlack >= step) {
        mFixedAccumulator -= step;
        mWorld.RunFixedUpdate();
    }
    mTime.inFixedStep = false;
}

// Read before Step raises frameCount, so a count of 0 picks the first entry.
double Player::FrameTime(double own) const {
    const auto next = static_cast<std::size_t>(mTime.frameCount);
    return next < mFrameTimes.size() ? mFrameTimes[next] : own;
}

double Player::FrameInterval() const {
    return 1.0 / (mTargetFrameRate > 0 ? mTargetFrameRate : 60);
}

int Player::Run() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(FrameInterval());
    // Set one interval back so the first real-time frame measures about one interval, not nearly
    // zero.
    auto previousStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(interval);
    auto deadline = Clock::now();
    for (std::int64_t frames = 0; !mQuitting && (mFrameLimit == 0 || frames < mFrameLimit); ++frames) {
        if (!mRealtime) {
            Step(FrameTime(interval.count()));
            continue;
        }
        const auto start = Clock::now();
        Step(FrameTime(std::chrono::duration<double>(start - previousStart).count()));
        previousStart = start;
        if (mTargetFrameRate <= 0) continue;
        // Counts from the last deadline, not from now, so small sleep overruns do not add up.
        deadline += std::chrono::duration_cast<Clock::duration>(interval);
        // After a long frame, start afresh rather than rushing frames to catch up.
        if (deadline < Clock::now()) deadline = Clock::now();
        std::this_thread::sleep_until(deadline);
    }
    return mExitCode;
}

void Player::SetPaused(bool paused) {
    if (mPaused == paused) return;
    mPaused = paused;
    mWorld.BroadcastPause(paused);
}

void Player::Quit(int exitCode) {
    if (mQuitting) return;
    mQuitting = true;
    mExitCode = exitCode;
}

}  // namespace zef::engine
