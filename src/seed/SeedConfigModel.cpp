/*
 * Turns configuration text into shared, immutable deals and answers lookups and random draws over
 * them. InitModel first parses the cached or packaged text and hands the deals to SetItems, then
 * splits the server constant into a switch and its bands. SetItems files one shared object by load
 * order, by id and by seed type. Lookups give null when nothing matches. Pointers to groups and
 * lists point into the model's maps and end with the next SetItems, while a SeedItemPtr keeps its
 * deal alive.
 */
#include "seed/SeedConfigModel.h"

#include <array>
#include <charconv>

#include "lua/LuaError.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"
#include "seed/Versions.h"
#include "seed/detail/Json.h"

namespace zef::seed {
namespace {

constexpr std::size_t kBandPercentages = 4;
constexpr std::int32_t kNewbieGames = 30;

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::int64_t index) {
    // The sign is tested before the cast, because -1 as a size_t would be a huge index. An
    // unlisted value gives an empty name, not an error.
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                             : std::string_view{};
}

// A run of ASCII digits that fits a 32-bit integer; none otherwise.
std::optional<std::int32_t> ParseCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars alone would take a leading minus and would stop quietly at another character,
    // reading "12x" as 12.
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reached by digits too large for the type, such as "2147483648".
    if (result.ec != std::errc{}) return std::nullopt;
    return value;
}

// Gives at least one field: an empty text yields one empty field, and "0;70;" yields "0", "70" and
// "". The fields are views, so `text` has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

SeedConfigItem ReadItem(const detail::Json& entry, std::size_t index) {
    const std::string what = "seed configuration entry " + std::to_string(index);
    detail::RequireObject(entry, what);
    SeedConfigItem item;
    item.seed_id = detail::ReadString(entry, "seed_id", what);
    item.draw_sort = detail::ReadString(entry, "draw_sort", what);
    // The enum's 32-bit base can hold any number read here. One outside the named types forms its
    // own group in SetItems.
    item.draw_type = static_cast<ESeedType>(detail::ReadInt32(entry, "draw_type", what));
    item.seed_tep = static_cast<ESeedDifficulty>(detail::ReadInt32(entry, "seed_tep", what));
    return item;
}

}  // namespace

std::string_view EnumName(ESeedType type) {
    // Seed types start at 1, so a blank fills slot 0 and the value serves directly as the index.
    static constexpr std::array<std::string_view, 7> names = {"",
                                                              "Normal_Draw1",
                                                              "Normal_Draw3",
                                                              "DayChallenge_Draw1",
                                                              "DayChallenge_Draw3",
                                                              "ActiveNormal_Draw1",
                                                              "ActiveNormal_Draw3"};
    return NameAt(names, static_cast<std::int64_t>(type));
}

std::string_view EnumName(EGameType type) {
    static constexpr std::array<std::string_view, 3> names = {"Normal", "DayChallenge", "ActiveNormal"};
    return NameAt(names, static_cast<std::int64_t>(type));
}

std::string_view EnumName(EDraw draw) {
    static constexpr std::array<std::string_view, 3> names = {"", "Draw1", "Draw3"};
    return NameAt(names, static_cast<std::int64_t>(draw));
}

std::string_view EnumName(ESeedDifficulty difficulty) {
    // Newbie is 1000, far outside the table of 0 to 3, so it is answered before the lookup.
    if (difficulty == ESeedDifficulty::Newbie) return "Newbie";
    static constexpr std::array<std::string_view, 4> names = {"Temp", "Easy", "Medium", "Hard"};
    return NameAt(names, static_cast<std::int64_t>(difficulty));
}

ESeedType SeedConfigHelper::GetSeedType(EGameType gameType, EDraw draw) {
    // Two seed types per game type, counted from 1: DayChallenge with Draw3 gives 1 * 2 + 1 + 1 =
    // 4. GetGameType and GetDraw undo this formula, so the three have to change together.
    return static_cast<ESeedType>(static_cast<std::int32_t>(gameType) * 2 + (draw == EDraw::Draw1 ? 0 : 1) +
                                  1);
}

EGameType SeedConfigHelper::GetGameType(ESeedType seedType) {
    // Integer division joins each pair: 3 and 4 give 1, DayChallenge. The wider type keeps the
    // subtraction from overflowing at the lowest 32-bit value.
    return static_cast<EGameType>((static_cast<std::int64_t>(seedType) - 1) / 2);
}

EDraw SeedConfigHelper::GetDraw(ESeedType seedType) {
    return static_cast<std::int32_t>(seedType) % 2 == 1 ? EDraw::Draw1 : EDraw::Draw3;
}

void SeedGroup::AddSeedItem(SeedItemPtr item) {
    // The difficulty is read and the pointer copied before the move below empties `item`. Both
    // lists then share one deal.
    ItemDic[item->seed_tep].push_back(item);
    Items.push_back(std::move(item));
}

const SeedItemList* SeedGroup::GetDifficultyItems(ESeedDifficulty difficulty) const {
    const auto found = ItemDic.find(difficulty);
    return found == ItemDic.end() ? nullptr : &found->second;
}

void SeedConfigModel::InitModel() {
    LoadConstantConfig();
    InitSeedConstant(SeedSystem::GetConstant(std::string(kConstantKey)));
    if (!IsOpen()) Log::Info("当前种子服务器处理关闭状态");
}

void SeedConfigModel::LoadConstantConfig() {
    std::optional<std::vector<SeedConfigItem>> loaded;
    if (SeedSystem::versions().CacheVeirsion) loaded = LoadCacheConfig();
    if (!loaded) {
        // Without a readable packaged configuration the library runs with no deals rather
        // than failing the game's start-up.
        try {
            loaded = LoadPackageConfig();
        } catch (const zef::lua::LuaLimitError&) {
            throw;  // not a fault of the file: the scripts hit a limit, and the start-up stops
        } catch (const std::exception& error) {
            Log::Error("packaged seed configuration unreadable: {0}", error.what());
            // An empty list, not an empty optional: loaded is dereferenced below.
            loaded.emplace();
        }
    }
    SetItems(std::move(*loaded));
}

std::optional<std::vector<SeedConfigItem>> SeedConfigModel::LoadCacheConfig() {
    const std::filesystem::path path = Versions::SeedCachePath();
    if (!std::filesystem::exists(path)) return std::nullopt;
    try {
        return ParseConfig(FileTool::ReadFile(path));
    } catch (const std::exception& error) {
        // Removing the file keeps the next start from failing on the same text; giving none makes
        // the caller load the packaged deals.
        FileTool::DeleteFile(path);
        Log::Error(std::string("缓存种子文件解析错误") + error.what());
        return std::nullopt;
    }
}

std::vector<SeedConfigItem> SeedConfigModel::LoadPackageConfig() {
    return ParseConfig(SeedSystem::LoadTextFile(SeedSystem::GetSetting().ConfigFileName));
}

std::vector<SeedConfigItem> SeedConfigModel::ParseConfig(std::string_view text) {
    const detail::Json document = detail::ParseJson(text, "seed configuration");
    if (!document.is_array()) throw SerializeError("seed configuration is not a JSON array");
    std::vector<SeedConfigItem> parsed;
    parsed.reserve(document.size());
    // The first entry that cannot be read ends the whole parse, so a caller gets a complete list
    // or an exception. The index, from 0, goes into the error text.
    for (std::size_t i = 0; i < document.size(); ++i) parsed.push_back(ReadItem(document[i], i));
    return parsed;
}

void SeedConfigModel::SetItems(std::vector<SeedConfigItem> configItems) {
    items.clear();
    itemDic.clear();
    seedGroupDic.clear();
    for (SeedConfigItem& configItem : configItems) {
        // From here on the deal is const, which lets the indexes and the callers share it.
        auto item = std::make_shared<const SeedConfigItem>(std::move(configItem));
        if (item->seed_id.empty() || item->draw_sort.empty()) {
            Log::Warning("seed configuration: deal \"{0}\" lacks its id or its cards", item->seed_id);
        }
        // emplace leaves an existing key alone. A repeated deal still goes into its group and the
        // full list, so it can be drawn at random though not found by id.
        if (!itemDic.emplace(item->seed_id, item).second) {
            Log::Warning("seed configuration: deal id \"{0}\" repeats; the first one answers by id",
                         item->seed_id);
        }
        // The group is built when its seed type first appears; later deals of that type reuse it.
        // `item` is copied here and moved only in the last step.
        seedGroupDic.try_emplace(item->draw_type, item->draw_type).first->second.AddSeedItem(item);
        items.push_back(std::move(item));
    }
}

void SeedConfigModel::InitSeedConstant(std::string_view constant) {
    Log::Info(std::string("拉取到的常量是") + std::string(constant));
    // Starting from the closed default means that nothing of an earlier constant survives an empty
    // or malformed one.
    seedConstant = SeedConstant();
    if (constant.empty()) return;
    const std::vector<std::string_view> fields = Split(constant, '|');
    // Any first field but "0" asks for an open system. In "1|3-0;70;30;0" the switch is "1" and
    // one band follows.
    seedConstant.IsOpen = fields[0] != "0";
    for (std::size_t i = 1; i < fields.size(); ++i) {
        std::optional<SeedProbConstant> band = InitSeedProbConstant(fields[i]);
        if (!band) {
            // One bad band discards those already read, so a half-understood table is never used.
            seedConstant.SeedProbList.clear();
            break;
        }
        seedConstant.SeedProbList.push_back(std::move(*band));
    }
    // A switch without bands, as in "1", counts as closed.
    if (seedConstant.SeedProbList.empty()) seedConstant.IsOpen = false;
}

std::optional<SeedProbConstant> SeedConfigModel::InitSeedProbConstant(std::string_view text) {
    // "3-0;70;30;0" splits at index 1 into the count 3 and the chances 0, 70, 30, 0. A further
    // dash lands in a percentage, where ParseCount rejects it.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> gameCount = ParseCount(text.substr(0, dash));
    const std::vector<std::string_view> percentages = Split(text.substr(dash + 1), ';');
    if (!gameCount || percentages.size() != kBandPercentages) return std::nullopt;
    SeedProbConstant band;
    band.GameCount = *gameCount;
    for (const std::string_view percentage : percentages) {
        const std::optional<std::int32_t> value = ParseCount(percentage);
        if (!value) return std::nullopt;
        band.ProbList.push_back(*value);
    }
    return band;
}

SeedItemPtr SeedConfigModel::GetSeedItem(std::string_view seedId) const {
    // The map is keyed by std::string, so the view is copied for the search.
    const auto found = itemDic.find(std::string(seedId));
    return found == itemDic.end() ? nullptr : found->second;
}

SeedItemPtr SeedConfigModel::GetNewbieSeed(EGameType type, EDraw draw, std::int32_t gameCount) const {
    if (type != EGameType::Normal || draw != EDraw::Draw1 || gameCount < 0 || gameCount >= kNewbieGames) {
        return nullptr;
    }
    const SeedItemList* newbies = GetItems(EGameType::Normal, EDraw::Draw1, ESeedDifficulty::Newbie);
    // The count is a position from 0, so a list of 10 newbie deals serves counts 0 to 9 and gives
    // null from 10 on.
    if (newbies == nullptr || newbies->size() <= static_cast<std::size_t>(gameCount)) return nullptr;
    return (*newbies)[static_cast<std::size_t>(gameCount)];
}

const SeedGroup* SeedConfigModel::GetSeedGroup(EGameType type, EDraw draw) const {
    const auto found = seedGroupDic.find(SeedConfigHelper::GetSeedType(type, draw));
    return found == seedGroupDic.end() ? nullptr : &found->second;
}

const SeedItemList* SeedConfigModel::GetItems(EGameType type, EDraw draw, ESeedDifficulty difficulty) const {
    const SeedGroup* group = GetSeedGroup(type, draw);
    return group == nullptr ? nullptr : group->GetDifficultyItems(difficulty);
}

SeedItemPtr SeedConfigModel::RandomSeedItem(EGameType type, EDraw draw, ESeedDifficulty difficulty) {
    const SeedItemList* list = GetItems(type, draw, difficulty);
    // The empty case has to leave here, since the upper bound below would become -1.
    if (list == nullptr || list->empty()) return nullptr;
    return (*list)[static_cast<std::size_t>(random.Next(0, static_cast<int>(list->size()) - 1))];
}

std::int32_t SeedConfigModel::RandomDifficulty(std::int32_t todayCount) {
    return DifficultyOfRoll(random.Next(0, 99), todayCount);
}

std::int32_t SeedConfigModel::DifficultyOfRoll(std::int32_t roll, std::int32_t todayCount) const {
    // Without bands (a closed system) there is nothing to draw from; the first difficulty.
    if (seedConstant.SeedProbList.empty()) return 0;
    const std::vector<std::int32_t>& chances = GetSeedProbConstant(todayCount).ProbList;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        // The running sum marks where each share ends. With 0, 70, 30, 0 the sums are 0, 70, 100,
        // 100: roll 0 gives 1, roll 69 gives 1 and roll 70 gives 2. It is 64 bits wide because
        // each chance may be as large as a 32-bit integer allows.
        sum += chances[i];
        if (roll < sum) return static_cast<std::int32_t>(i);
    }
    // Chances that add up to less than the roll end at the last difficulty, 3.
    return static_cast<std::int32_t>(chances.size()) - 1;
}

const SeedProbConstant& SeedConfigModel::GetSeedProbConstant(std::int32_t todayCount) const {
    for (const SeedProbConstant& band : seedConstant.SeedProbList) {
        // The first match wins, so bands work as steps when their counts ascend. With counts 3 and
        // 10, a today's count of 2 takes the first band and 3 takes the second; 10 and above fall
        // through to the last. The list must not be empty, which DifficultyOfRoll checks before
        // calling.
        if (band.GameCount > todayCount) return band;
    }
    return seedConstant.SeedProbList.back();
}

}  // namespace zef::seed
