#pragma once
// The play history of configured deals: games started in total and today, and the ids of the
// last 30 deals, kept as one JSON record in the settings store under "SEED_MODLE_KEY"; plus
// the deal being played, so its end can be reported with the time it took. Owned by
// SeedSystem; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seed/SeedConfigModel.h"

namespace zef::seed {

struct SeedVO {
    std::int64_t DayTime = 0;  // Unix seconds of the first game of the current day
    std::int32_t GameCount = 0;
    std::int32_t DayGameCount = 0;
    std::vector<std::string> HistorySeedIds;  // oldest first
};

// Compact, members in the order above. Reading raises SerializeError on bad text.
std::string ToJsonText(const SeedVO& vo);
void FromJsonText(std::string_view text, SeedVO& vo);

struct PlaySeedData {
    std::int64_t Time = 0;  // Unix seconds at the start
    SeedItemPtr Item;
};

class SeedModel {
  public:
    static constexpr std::size_t SEED_MAX = 30;
    static constexpr std::string_view KEY = "SEED_MODLE_KEY";
    // Where a stored record that cannot be read is kept, so starting afresh loses nothing.
    static constexpr std::string_view DAMAGED_KEY = "SEED_MODLE_KEY_DAMAGED";

    // Loads the record; an absent one starts new. A damaged one is logged as an error,
    // copied under DAMAGED_KEY, and a new record starts. One whose day lies outside the
    // years TimeTool takes is kept but for its day (DayTime and DayGameCount start again),
    // logged and copied the same way. A store that cannot be written keeps no copy (a warning)
    // and the start goes on.
    void InitModel();

    // Today's games (0 when the record's day is not today).
    std::int32_t GetTodayCount() const;
    const std::vector<std::string>& GetHistorySeedIds() const { return vo.HistorySeedIds; }
    bool ContainsSeed(std::string_view seedId) const;
    const SeedVO& GetVO() const { return vo; }

    // Counts the game, remembers the deal, saves the record and sends the "enter" event.
    void PlaySeed(SeedItemPtr item);
    // Sends the end event of the game in progress, if there is one, and forgets it.
    void OnGameEnd(std::string_view result, std::int32_t step, std::int32_t magic);
    // Stores the record and has the settings store write it to disk.
    void SaveModel();

  private:
    SeedVO vo;
    std::optional<PlaySeedData> playData;
};

}  // namespace zef::seed
