#pragma once
// The one Lua runtime of the app and the loader through which `require` finds script files.
//
// A single-instance component: made on first use of Instance(), where OnSingletonInit makes
// the loader and the runtime. Every frame it runs the runtime's maintenance step once more
// than GCInterval seconds have passed. It carries the soft restart: RestartGame() only sets
// willRestart, which Main's frame step takes; ReallyRestartGame() tears the script world down
// and makes a new runtime. Host objects take the runtime from LuaRuntime() at each call and
// never keep it, because a soft restart replaces it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lua/LuaRuntime.h"
#include "res/ResLoader.h"
#include "util/MonoSingleton.h"

namespace zef {

class LuaManager : public MonoSingleton<LuaManager> {
  public:
    // After a hard restart has disposed the manager it stays the (dying) instance until the
    // end of the frame, so the old world's remaining code reaches its own closed runtime and
    // nothing of the next world.
    static LuaManager* Instance();
    // The manager a new world starts in: a dying one is replaced at once (a hard restart made
    // from a frame's first steps starts the new Main in the same frame).
    static LuaManager* ForNewWorld();

    static inline bool willRestart = false;
    static constexpr float GCInterval = 1.0f;
    // The scripts may read and replace it; the host never uses it. A build setting.
    static std::string PUBLIC_KEY;

    lua::LuaRuntime* LuaRuntime() const { return mLuaRuntime.get(); }
    // Engine time of the last maintenance step.
    float LastGCTime() const { return lastGCTime; }

    // The module loader: the text asset named `filepath` + ".lua", decrypted when it is in the
    // encrypted text format; nothing when there is no such asset. `filepath` is not changed.
    std::optional<std::string> LoadLua(const std::string& filepath);

    static void RestartGame() { willRestart = true; }
    // Tears the script world down in its fixed order and makes a new runtime.
    static void ReallyRestartGame();

    // Closes the current runtime (the hard restart, before the manager itself goes).
    void DisposeRuntime();

    // Changes whenever a runtime is made or disposed, so a holder of script objects can tell
    // that the world they belong to is gone (a script may run the teardown itself).
    static std::uint64_t ScriptWorld() { return mScriptWorld; }
    // Main marks the current world once it has run its scripts' start-up; until then the
    // world is being replaced, and native messages wait for it.
    static void MarkScriptsStarted();
    static bool ScriptsStarted();

    void OnSingletonInit() override;
    void Update() override;

  private:
    void CreateRuntime();
    void RebuildScriptWorld();

    static inline std::uint64_t mScriptWorld = 0;
    static inline std::uint64_t mStartedWorld = 0;
    std::unique_ptr<lua::LuaRuntime> mLuaRuntime;
    std::unique_ptr<ResLoader> mResLoader;
    float lastGCTime = 0;
};

}  // namespace zef
