#pragma once
// The analytics record of configured deals ("g_seed"): one when play starts ("enter") and one
// when the game ends. The library only builds the record and hands it to the scripts'
// analytics hook (SeedSystem::TaEventFunc); what happens next is the game's business.
#include <cstdint>
#include <string>
#include <string_view>

#include "seed/SeedConfigModel.h"

namespace zef::seed {

struct SeedTaEvent {
    std::string g_seed_id_str;
    std::string g_user_is_debug;  // "test" or "formal"
    std::string g_seed_result;
    std::string g_draw_way;        // game type name
    std::int32_t g_draw_type = 0;  // cards drawn: 1 or 3
    std::int32_t g_seed_time = 0;  // seconds played
    std::int32_t g_seed_step = 0;
    std::int32_t g_seed_magic = 0;
    std::int32_t g_seed_tep = 0;  // difficulty
};

// Compact, members in the order above.
std::string ToJsonText(const SeedTaEvent& event);

class SeedTaEventHelper {
  public:
    static constexpr std::string_view kEventName = "g_seed";

    static SeedTaEvent MakeEvent(const SeedConfigItem& seedItem, std::string_view result,
                                 std::int32_t playTime, std::int32_t step, std::int32_t magic);
    // Builds the record and calls the analytics hook with "g_seed" (nothing without a hook).
    static void SendEvent(const SeedConfigItem& seedItem, std::string_view result, std::int32_t playTime,
                          std::int32_t step, std::int32_t magic);
    // "normal", "daily_challenge", "active_normal"; empty for any other value.
    static std::string_view GameTypeToName(EGameType type);
};

}  // namespace zef::seed
