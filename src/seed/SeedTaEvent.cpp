/*
 * Turns one configured deal and its play figures into a flat record and passes it, as JSON text,
 * to the analytics hook. SendEvent has MakeEvent fill the record, and SerializeTool::ToJson then
 * finds ToJsonText by argument-dependent lookup, so the record type needs no registration.
 */
#include "seed/SeedTaEvent.h"

#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"
#include "seed/detail/Json.h"

namespace zef::seed {

std::string ToJsonText(const SeedTaEvent& event) {
    detail::Json json;
    json["g_seed_id_str"] = event.g_seed_id_str;
    json["g_user_is_debug"] = event.g_user_is_debug;
    json["g_seed_result"] = event.g_seed_result;
    json["g_draw_way"] = event.g_draw_way;
    json["g_draw_type"] = event.g_draw_type;
    json["g_seed_time"] = event.g_seed_time;
    json["g_seed_step"] = event.g_seed_step;
    json["g_seed_magic"] = event.g_seed_magic;
    json["g_seed_tep"] = event.g_seed_tep;
    return detail::Compact(json);
}

SeedTaEvent SeedTaEventHelper::MakeEvent(const SeedConfigItem& seedItem, std::string_view result,
                                         std::int32_t playTime, std::int32_t step, std::int32_t magic) {
    const auto seedType = static_cast<std::int32_t>(seedItem.draw_type);
    SeedTaEvent event;
    event.g_seed_id_str = seedItem.seed_id;
    event.g_user_is_debug = SeedSystem::IsDebug ? "test" : "formal";
    event.g_seed_result = std::string(result);
    // The name is a view, so it is copied into the record. A game type without a name gives an
    // empty g_draw_way, and the event is still built.
    event.g_draw_way = std::string(GameTypeToName(SeedConfigHelper::GetGameType(seedItem.draw_type)));
    // Odd draw_type values report 1 card, all others 3: 5 % 2 is 1, which gives 1, while 4 % 2 is
    // 0, which gives 3.
    event.g_draw_type = seedType % 2 == 1 ? 1 : 3;
    event.g_seed_time = playTime;
    event.g_seed_step = step;
    event.g_seed_magic = magic;
    event.g_seed_tep = static_cast<std::int32_t>(seedItem.seed_tep);
    return event;
}

void SeedTaEventHelper::SendEvent(const SeedConfigItem& seedItem, std::string_view result,
                                  std::int32_t playTime, std::int32_t step, std::int32_t magic) {
    SeedSystem::TaEvent(std::string(kEventName),
                        SerializeTool::ToJson(MakeEvent(seedItem, result, playTime, step, magic)));
}

// The views point at string literals, so they stay valid after the call.
std::string_view SeedTaEventHelper::GameTypeToName(EGameType type) {
    switch (type) {
        case EGameType::Normal:
            return "normal";
        case EGameType::DayChallenge:
            return "daily_challenge";
        case EGameType::ActiveNormal:
            return "active_normal";
    }
    return {};
}

}  // namespace zef::seed
