#pragma once
// The root component of the app, on the scene object "MainLogic" of the first scene. It fixes
// the frame rate, loads the Lua application and forwards every frame, the after-frame step,
// size changes, the back key and pause/resume to it. It also runs the soft restart: the
// frame step takes LuaManager::willRestart and starts NextRestartGame, which rebuilds the
// script world one frame later. Script calls are made only while an application is bound.
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "lua/LuaRef.h"

namespace zef {

class Main : public engine::Component {
  public:
    // What the host calls on the scripts' application (a Lua table, bound by name).
    class IApplication {
      public:
        virtual ~IApplication() = default;
        virtual void run() = 0;
        virtual void onKeyBack() = 0;
        virtual void onSizeChange() = 0;
        virtual void update(float dt) = 0;
        virtual void lateUpdate(float dt) = 0;
        virtual void onEnterBackground() = 0;
        virtual void onEnterForeground() = 0;
    };

    float widthInPixels = 0;
    float heightInPixels = 0;
    std::shared_ptr<IApplication> luaApplication;

    // Runs the chunk that loads the scripts and binds their global `Application`. What it
    // throws goes on to the caller (the engine logs it) and is also kept as StartFailure().
    void StartLuaGame();
    // Why the last start of the scripts (at start-up or after a soft restart) failed; null
    // once a start succeeds. The application stays unbound after a failed start, so a
    // command line run looks here to end instead of playing empty frames.
    std::exception_ptr StartFailure() const { return mStartFailure; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

  private:
    // Stores the screen size; true when it changed since the last frame.
    bool ScreenSizeChanged();
    // Calls `operation` on the bound application; false when this frame's script calls must
    // stop (see ScriptWorldStands).
    template <typename Operation>
    bool CallApplication(Operation operation);
    // False when a script call replaced this component (hard restart) or the runtime the
    // application lives in (a script running the soft restart's teardown itself); the
    // application is then dropped, and the next frame step loads the new world's.
    bool ScriptWorldStands();
    engine::Routine NextRestartGame();

    // The LuaManager::ScriptWorld() the application was loaded into.
    std::uint64_t mApplicationWorld = 0;
    std::exception_ptr mStartFailure;
};

}  // namespace zef
