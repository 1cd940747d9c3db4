#pragma once
// The entry point of the deal-seed library for the game scripts: they set the hooks and the
// debug flag, call Init, ask for deals (GetSeed for a configured deal, RandomSeed for one made
// from a number) and report the start (PlaySeed) and end (OnGameEnd) of a configured deal.
// Every deal comes back as the deal document (NormalPile::Encode). All static; the facade
// owns the library's versions, play history and configuration. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "seed/SeedConfigModel.h"
#include "seed/SeedHook.h"
#include "seed/SeedSetting.h"

namespace zef::seed {

class SeedModel;
class Versions;

class SeedSystem {
  public:
    using TaEventHook = SeedHook<void(const std::string& eventName, const std::string& data)>;
    using GetConstantHook = SeedHook<std::string(const std::string& key)>;
    using LoadTextFileHook = SeedHook<std::string(const std::string& fileName)>;

    // Finds or makes the settings component, decides cache or package, loads the history,
    // then the deals and the constant, and starts the background check of the seed CDN's
    // version. Only the first completed call does anything.
    static void Init();
    static bool IsOpen();
    // A configured deal for the game type and draw mode: a newbie deal for the first games of
    // normal one-card draw, else one of a difficulty drawn by today's count, avoiding the last
    // 30 played (at most 10 draws). Empty when closed or when there is no deal of that kind.
    static std::string GetSeed(EGameType type, EDraw draw, std::int32_t drawIndex);
    // Records the start of a configured deal; other ids (RandomSeed's) are ignored.
    static void PlaySeed(std::string_view seedId);
    // The deal made from `seed` (0: now in local ticks); "seedId" is the seed in decimal.
    static std::string RandomSeed(std::int64_t seed);
    static void OnGameEnd(std::string_view result, std::int32_t step, std::int32_t magic);

    // Set by the scripts before Init; each call uses the value set at that moment.
    static inline bool IsDebug = false;
    static inline TaEventHook TaEventFunc;
    static inline GetConstantHook GetConstantFunc;
    static inline LoadTextFileHook LoadTextFileFunc;
    // The settings component, from Init on.
    static inline std::weak_ptr<SeedSetting> Setting;

    // Inside the library: the hooks with their fallbacks (no constant, the built-in
    // resources folder, no analytics) for hooks unset or of a closed script world, the settings in force
    // (defaults before Init), the routine runner and the single instances. A packaged file whose
    // hook fails is logged and left out; a hook that stops at a limit of the script runtime
    // (lua::LuaLimitError) is no such failure, and the error goes on up to the script's call.
    static std::string GetConstant(const std::string& key);
    // Throws std::runtime_error when the hook is unset and no such text asset exists.
    static std::string LoadTextFile(const std::string& fileName);
    static void TaEvent(const std::string& eventName, const std::string& data);
    static const SeedSetting& GetSetting();
    // Throws std::logic_error before Init.
    static zef::engine::RoutineHandle StartRoutine(zef::engine::Routine routine);
    static Versions& versions();
    static SeedModel& seedModel();
    static SeedConfigModel& configModel();

    // GetSeed's choice made on the given models (the facade passes its own).
    static std::string GetSeedFrom(SeedConfigModel& config, const SeedModel& history, EGameType type,
                                   EDraw draw, std::int32_t drawIndex);

    // Back to the state of a new process: models emptied, hooks and settings forgotten (tests).
    static void ResetForTesting();
};

}  // namespace zef::seed
