#pragma once
// The configured deals: SeedConfigModel loads the seed configuration (the cached download
// when the versions say it is in force, else the packaged one), indexes the deals by id and
// groups them by seed type and difficulty, and turns the "seed_computer" constant into an
// on/off switch with difficulty bands by today's game count. Owned by SeedSystem, filled
// once at start-up and read by the facade; deals come back as shared items.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "seed/detail/UniformRandom.h"

namespace zef::seed {

enum class ESeedType : std::int32_t {
    Normal_Draw1 = 1,
    Normal_Draw3 = 2,
    DayChallenge_Draw1 = 3,
    DayChallenge_Draw3 = 4,
    ActiveNormal_Draw1 = 5,
    ActiveNormal_Draw3 = 6
};
enum class EGameType : std::int32_t { Normal = 0, DayChallenge = 1, ActiveNormal = 2 };
enum class EDraw : std::int32_t { Draw1 = 1, Draw3 = 2 };
enum class ESeedDifficulty : std::int32_t { Temp = 0, Easy = 1, Medium = 2, Hard = 3, Newbie = 1000 };

std::string_view EnumName(ESeedType type);
std::string_view EnumName(EGameType type);
std::string_view EnumName(EDraw draw);
std::string_view EnumName(ESeedDifficulty difficulty);

class SeedConfigHelper {
  public:
    static ESeedType GetSeedType(EGameType gameType, EDraw draw);
    static EGameType GetGameType(ESeedType seedType);
    static EDraw GetDraw(ESeedType seedType);
};

// One configured deal. A member missing from the file leaves its default.
struct SeedConfigItem {
    std::string seed_id;
    std::string draw_sort;  // the deal in the one-letter form (AsciiPile)
    ESeedType draw_type{0};
    ESeedDifficulty seed_tep = ESeedDifficulty::Temp;

    ESeedType GetSeedType() const { return draw_type; }
    EGameType GetGameType() const { return SeedConfigHelper::GetGameType(draw_type); }
    EDraw GetDraw() const { return SeedConfigHelper::GetDraw(draw_type); }
};

using SeedItemPtr = std::shared_ptr<const SeedConfigItem>;
using SeedItemList = std::vector<SeedItemPtr>;

// The deals of one seed type, in file order, and by difficulty.
class SeedGroup {
  public:
    explicit SeedGroup(ESeedType seedType) : SeedType(seedType) {}

    void AddSeedItem(SeedItemPtr item);
    // Null when the group has no deal of that difficulty.
    const SeedItemList* GetDifficultyItems(ESeedDifficulty difficulty) const;

    ESeedType SeedType;
    SeedItemList Items;
    std::map<ESeedDifficulty, SeedItemList> ItemDic;
};

struct SeedProbConstant {
    std::int32_t GameCount = 0;          // applies while today's count is below this
    std::vector<std::int32_t> ProbList;  // percent chances of difficulties 0, 1, 2, 3
};

struct SeedConstant {
    bool IsOpen = false;
    std::vector<SeedProbConstant> SeedProbList;
};

class SeedConfigModel {
  public:
    static constexpr std::string_view kConstantKey = "seed_computer";

    // Loads the deals and the constant through the library's versions and hooks.
    void InitModel();

    bool IsOpen() const { return seedConstant.IsOpen; }
    const SeedConstant& GetSeedConstant() const { return seedConstant; }
    const SeedItemList& GetAllItems() const { return items; }

    SeedItemPtr GetSeedItem(std::string_view seedId) const;
    // The newbie deal `gameCount` (file order) of normal one-card draw, for counts below 30.
    SeedItemPtr GetNewbieSeed(EGameType type, EDraw draw, std::int32_t gameCount) const;
    const SeedGroup* GetSeedGroup(EGameType type, EDraw draw) const;
    const SeedItemList* GetItems(EGameType type, EDraw draw, ESeedDifficulty difficulty) const;
    SeedItemPtr RandomSeedItem(EGameType type, EDraw draw, ESeedDifficulty difficulty);
    // A difficulty value drawn from the band of `todayCount`.
    std::int32_t RandomDifficulty(std::int32_t todayCount);
    // The difficulty that a roll in [0, 99] gives under the band of `todayCount`; 0 without
    // bands.
    std::int32_t DifficultyOfRoll(std::int32_t roll, std::int32_t todayCount) const;

    // The cached configuration, or none when it is missing; a cached file that does not
    // parse is deleted (error logged) and gives none.
    std::optional<std::vector<SeedConfigItem>> LoadCacheConfig();
    // The packaged configuration through the text-loading hook; raises SerializeError.
    std::vector<SeedConfigItem> LoadPackageConfig();

    // The parts of InitModel, for callers that bring their own deals and constant (the
    // command line, tests). SetItems replaces every deal; InitSeedConstant logs the constant
    // and replaces switch and bands (a malformed band, or none, closes the system).
    void SetItems(std::vector<SeedConfigItem> configItems);
    void InitSeedConstant(std::string_view constant);

    // A configuration file's text as deals; raises SerializeError unless it is a JSON array
    // of objects whose members have the right types.
    static std::vector<SeedConfigItem> ParseConfig(std::string_view text);
    // One band ("3-0;70;30;0"), or none when it does not match ^\d+-\d+;\d+;\d+;\d+$ or a
    // number does not fit 32 bits.
    static std::optional<SeedProbConstant> InitSeedProbConstant(std::string_view text);

  private:
    void LoadConstantConfig();
    const SeedProbConstant& GetSeedProbConstant(std::int32_t todayCount) const;

    detail::UniformRandom random;
    SeedConstant seedConstant;
    SeedItemList items;
    std::unordered_map<std::string, SeedItemPtr> itemDic;
    std::map<ESeedType, SeedGroup> seedGroupDic;
};

}  // namespace zef::seed
