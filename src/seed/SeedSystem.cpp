/*
 * Joins the models into the calls the game makes: Init loads them, GetSeed picks a deal, PlaySeed
 * counts it and OnGameEnd closes it. Picking a deal does not count it; the history changes only
 * when PlaySeed gets the id back. Both kinds of deal leave as the same document, but only ids
 * known to the configuration reach the history.
 */
#include "seed/SeedSystem.h"

#include "seed/Card.h"
#include "seed/JitRandom.h"
#include "seed/SeedModel.h"
#include "seed/SeedTools.h"
#include "seed/Versions.h"

namespace zef::seed {
namespace {

// Without a limit, a list whose deals are all in the history would be drawn from for ever.
constexpr int kMaxDraws = 10;

// Held together so that ResetForTesting can replace the flag and all models in one assignment.
struct Instances {
    bool init = false;
    Versions versions;
    SeedModel seedModel;
    SeedConfigModel configModel;
};

Instances& TheInstances() {
    static Instances instances;
    return instances;
}

// A deal configured without an id has none in its document: "seedId" is null.
std::string DealDocument(const SeedConfigItem& item) {
    std::optional<std::string_view> seedId;
    if (!item.seed_id.empty()) seedId = item.seed_id;
    return NormalPile::Encode(AsciiPile::Decode(item.draw_sort), seedId);
}

}  // namespace

Versions& SeedSystem::versions() {
    return TheInstances().versions;
}
SeedModel& SeedSystem::seedModel() {
    return TheInstances().seedModel;
}
SeedConfigModel& SeedSystem::configModel() {
    return TheInstances().configModel;
}

void SeedSystem::Init() {
    Instances& instances = TheInstances();
    if (instances.init) return;
    // Set before the models load, because until then GetSetting answers with defaults and
    // StartRoutine throws.
    Setting = std::static_pointer_cast<SeedSetting>(SeedSetting::GetSeedSetting()->shared_from_this());
    instances.versions.Init();
    instances.seedModel.InitModel();
    instances.configModel.InitModel();
    instances.versions.RequestServerVersion();
    // Set last: if a step above throws, the flag stays false and the next Init runs all steps
    // again.
    instances.init = true;
}

bool SeedSystem::IsOpen() {
    return configModel().IsOpen();
}

std::string SeedSystem::GetSeed(EGameType type, EDraw draw, std::int32_t drawIndex) {
    return GetSeedFrom(configModel(), seedModel(), type, draw, drawIndex);
}

std::string SeedSystem::GetSeedFrom(SeedConfigModel& config, const SeedModel& history, EGameType type,
                                    EDraw draw, std::int32_t drawIndex) {
    if (!config.IsOpen()) return {};
    Log::Info("[SeedSystem] 开始获取种子 drawIndex : {0}", drawIndex);
    // A newbie deal is returned at once, without a look at the history.
    if (const SeedItemPtr newbie = config.GetNewbieSeed(type, draw, drawIndex)) return DealDocument(*newbie);

    const SeedGroup* group = config.GetSeedGroup(type, draw);
    if (group == nullptr) {
        Log::Warning("[SeedSystem] no configured deal for {0} {1}", type, draw);
        return {};
    }
    // Today's count excludes the game being chosen, so the day's first game draws with 0.
    const auto difficulty = static_cast<ESeedDifficulty>(config.RandomDifficulty(history.GetTodayCount()));
    const SeedItemList* candidates = group->GetDifficultyItems(difficulty);
    // A difficulty without deals widens the choice to the whole group.
    if (candidates == nullptr || candidates->empty()) candidates = &group->Items;

    detail::UniformRandom random;
    const int last = static_cast<int>(candidates->size()) - 1;
    SeedItemPtr item;
    // Recently played deals are avoided, but the tenth draw is kept whatever it is.
    for (int draws = 0; draws < kMaxDraws; ++draws) {
        item = (*candidates)[static_cast<std::size_t>(random.Next(0, last))];
        if (!history.ContainsSeed(item->seed_id)) break;
    }
    return DealDocument(*item);
}

void SeedSystem::PlaySeed(std::string_view seedId) {
    if (seedId.empty()) return;
    // An id the configuration does not know gives null, which is how RandomSeed's decimal ids drop
    // out here.
    const SeedItemPtr item = configModel().GetSeedItem(seedId);
    if (!item) return;
    seedModel().PlaySeed(item);
    Log::Info("[SeedSystem] 这是今日第: {0} 次进关.", seedModel().GetTodayCount());
}

std::string SeedSystem::RandomSeed(std::int64_t seed) {
    // Replaced before both uses, so the id names the number actually dealt from, not 0. A double
    // is exact for integers up to 2^53; a larger seed may be rounded for the deal, while the id
    // keeps its digits.
    if (seed == 0) seed = TimeTool::GetLocalTicks();
    return NormalPile::Encode(RandomPile::Decode(static_cast<double>(seed)), std::to_string(seed));
}

void SeedSystem::OnGameEnd(std::string_view result, std::int32_t step, std::int32_t magic) {
    seedModel().OnGameEnd(result, step, magic);
}

void SeedSystem::ResetForTesting() {
    // The routines call back into the models about to be replaced.
    if (const auto setting = Setting.lock(); setting && setting->IsAlive()) setting->StopAllRoutines();
    // Also clears the init flag, so the next Init loads everything again. The component itself
    // stays in its world, where that Init can find it.
    TheInstances() = Instances();
    IsDebug = false;
    TaEventFunc = nullptr;
    GetConstantFunc = nullptr;
    LoadTextFileFunc = nullptr;
    Setting.reset();
}

}  // namespace zef::seed
