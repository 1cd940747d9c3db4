#pragma once
// The player: owns the world, the frame time, the keys and the screen, and drives frames.
// One player is current at a time (`Current()`): making a player makes it current, and
// destroying it destroys every object (with their OnDisable/OnDestroy) and makes the player
// made before it current again. Tests make a fresh player per case; the command line makes
// one for the run. Main thread only.
//
// One frame (`Step`), in this order:
//   1. time advances, the keys pressed and released since the last frame become this frame's;
//   2. frame hooks of engine services (the web facility pumps here);
//   3. Start of components that have not started;
//   4. fixed steps: FixedUpdate, once per fixedDeltaTime of accumulated scaled time;
//   5. Start of components made during the fixed steps;
//   6. Update;  7. routines whose wait is over;  8. LateUpdate;  9. OnGUI;
//  10. the destructions deferred by World::Destroy;
//  11. frame-end hooks (a run's watchers look at the finished frame here).
// An exception out of any one callback is logged and the frame goes on with the next one.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/Multicast.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"

namespace zef::engine {

class Player {
  public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The current player, or null.
    static Player* Current() { return sCurrent; }

    World& world() { return mWorld; }
    TimeState& time() { return mTime; }
    const TimeState& time() const { return mTime; }
    InputState& input() { return mInput; }
    const InputState& input() const { return mInput; }
    ScreenState& screen() { return mScreen; }
    const ScreenState& screen() const { return mScreen; }

    // Runs exactly one frame of `dt` seconds (negative or not-a-number counts as 0).
    // Throws std::logic_error when called from inside a frame.
    void Step(double dt);
    // Runs frames until Quit or the frame limit, and gives the exit code (0 at the limit).
    // In real time, frames are paced at targetFrameRate (unpaced when it is 0 or below) and
    // dt is the time measured between frames; otherwise frames run as fast as possible with
    // dt = 1 / targetFrameRate (1/60 when it is 0 or below).
    int Run();
    void SetRealtime(bool realtime) { mRealtime = realtime; }
    bool realtime() const { return mRealtime; }
    void SetTargetFrameRate(int framesPerSecond) { mTargetFrameRate = framesPerSecond; }
    int targetFrameRate() const { return mTargetFrameRate; }
    // Stored for the scripts; this host has no display to synchronise with.
    void SetVSyncCount(int count) { mVSyncCount = count; }
    int vSyncCount() const { return mVSyncCount; }
    // Frames one Run may take; 0 for no limit.
    void SetFrameLimit(std::int64_t frames) { mFrameLimit = frames; }
    // Run() gives frame N the Nth of these times (seconds) instead of its own, so a recorded
    // session replays with the times it had; later frames take their own again.
    void SetFrameTimes(std::vector<double> seconds) { mFrameTimes = std::move(seconds); }

    using FrameHookId = Multicast<>::Id;
    // Hooks run in the order added, at the start of every frame before any component.
    FrameHookId AddFrameHook(std::function<void()> hook) { return mFrameHooks.Add(std::move(hook)); }
    void RemoveFrameHook(FrameHookId id) { mFrameHooks.Remove(id); }
    // Hooks run in the order added, at the end of every frame after the deferred destructions.
    FrameHookId AddFrameEndHook(std::function<void()> hook) { return mFrameEndHooks.Add(std::move(hook)); }
    void RemoveFrameEndHook(FrameHookId id) { mFrameEndHooks.Remove(id); }

    // A change calls OnApplicationPause(paused) on every enabled component; frames go on.
    void SetPaused(bool paused);
    bool paused() const { return mPaused; }
    void PressKey(int code) { mInput.PressKey(code); }
    void ReleaseKey(int code) { mInput.ReleaseKey(code); }
    // Throws std::invalid_argument for a width or height below 1.
    void SetScreenSize(int width, int height) { mScreen.SetSize(width, height); }

    // Ends Run after the current frame; the first code asked for is kept.
    void Quit(int exitCode);
    bool IsQuitting() const { return mQuitting; }
    int ExitCode() const { return mExitCode; }

  private:
    void AdvanceTime(double dt);
    void RunFixedSteps();
    double FrameInterval() const;
    // The time of the frame about to run: the given one, or the one SetFrameTimes gave it.
    double FrameTime(double own) const;

    static inline Player* sCurrent = nullptr;

    Player* mPrevious;
    World mWorld;
    TimeState mTime;
    InputState mInput;
    ScreenState mScreen;
    Multicast<> mFrameHooks;
    Multicast<> mFrameEndHooks;
    double mFixedAccumulator = 0;
    bool mInFrame = false;
    bool mRealtime = false;
    int mTargetFrameRate = 60;
    int mVSyncCount = 0;
    std::int64_t mFrameLimit = 0;
    std::vector<double> mFrameTimes;
    bool mPaused = false;
    bool mQuitting = false;
    int mExitCode = 0;
};

}  // namespace zef::engine
