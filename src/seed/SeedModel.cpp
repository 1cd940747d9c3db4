/*
 * Keeps the play history in memory, mirrors it to the settings store as JSON, and times the
 * configured game in progress. InitModel has to run first, since PlaySeed saves the whole record
 * over the stored one. PlaySeed updates the counts and remembers the deal; OnGameEnd uses that
 * deal up to report the elapsed time. The day changes lazily: GetTodayCount merely compares dates,
 * and the old day's count is reset by the first PlaySeed of a new day.
 */
#include "seed/SeedModel.h"

#include <algorithm>
#include <stdexcept>

#include "engine/prefs/PlayerPrefs.h"
#include "seed/SeedTaEvent.h"
#include "seed/SeedTools.h"
#include "seed/detail/Json.h"

namespace zef::seed {
namespace {

using zef::engine::PlayerPrefs;

constexpr std::string_view kRecord = "seed history record";

// A store that cannot be written (a read-only data folder) still holds the old text as it
// was, so failing to keep a copy does not stop the start.
void KeepDamaged(const std::string& stored) {
    PlayerPrefs::SetString(SeedModel::DAMAGED_KEY, stored);
    try {
        PlayerPrefs::Save();
    } catch (const std::runtime_error& error) {
        Log::Warning("[SeedModel] the old text could not be kept ({0}); the store holds it unchanged", error.what());
    }
}

}  // namespace

std::string ToJsonText(const SeedVO& vo) {
    detail::Json json;
    json["DayTime"] = vo.DayTime;
    json["GameCount"] = vo.GameCount;
    json["DayGameCount"] = vo.DayGameCount;
    json["HistorySeedIds"] = vo.HistorySeedIds;
    return detail::Compact(json);
}

// Fills the fields one after another, so a throw midway leaves `vo` partly read.
void FromJsonText(std::string_view text, SeedVO& vo) {
    const detail::Json json = detail::ParseJson(text, kRecord);
    detail::RequireObject(json, kRecord);
    vo.DayTime = detail::ReadInt64(json, "DayTime", kRecord);
    vo.GameCount = detail::ReadInt32(json, "GameCount", kRecord);
    vo.DayGameCount = detail::ReadInt32(json, "DayGameCount", kRecord);
    vo.HistorySeedIds = detail::ReadStringList(json, "HistorySeedIds", kRecord);
}

void SeedModel::InitModel() {
    const std::string stored = PlayerPrefs::GetString(KEY);
    vo = SeedVO();
    if (stored.empty()) return;
    try {
        // When this throws, the assignment does not happen and `vo` stays the empty record set
        // above.
        vo = SerializeTool::FromJson<SeedVO>(stored);
    } catch (const SerializeError& error) {
        Log::Error(
            "[SeedModel] the stored play history cannot be read ({0}); starting a new one, the old text is "
            "kept under \"{1}\"",
            error.what(), DAMAGED_KEY);
        KeepDamaged(stored);
        return;
    }
    if (!TimeTool::IsInRange(vo.DayTime)) {
        Log::Error(
            "[SeedModel] the stored play history's day {0} is outside the years {1} to {2}; the day's count "
            "starts again, the rest is kept and the old text is kept under \"{3}\"",
            vo.DayTime, TimeTool::kMinYear, TimeTool::kMaxYear, DAMAGED_KEY);
        // Day 0 lies in 1970, so the next PlaySeed sees an old day, stamps the current one and
        // counts from 1.
        vo.DayTime = 0;
        vo.DayGameCount = 0;
        KeepDamaged(stored);
    }
}

std::int32_t SeedModel::GetTodayCount() const {
    return TimeTool::IsToday(vo.DayTime) ? vo.DayGameCount : 0;
}

bool SeedModel::ContainsSeed(std::string_view seedId) const {
    return std::find(vo.HistorySeedIds.begin(), vo.HistorySeedIds.end(), seedId) != vo.HistorySeedIds.end();
}

// `item` must not be null. A game still in progress is replaced without an end event.
void SeedModel::PlaySeed(SeedItemPtr item) {
    const std::int64_t now = TimeTool::GetCurrentLocalTimestamp();
    playData = PlaySeedData{now, item};
    // If yesterday's record has 7 games for its day and 40 in total, this game leaves 1 and 41.
    if (!TimeTool::IsToday(vo.DayTime)) {
        vo.DayTime = now;
        vo.DayGameCount = 0;
    }
    vo.GameCount += 1;
    vo.DayGameCount += 1;
    vo.HistorySeedIds.push_back(item->seed_id);
    // 31 ids lose the oldest one; a longer stored list, say 45, loses 15 at once. A deal played
    // again is listed twice.
    if (vo.HistorySeedIds.size() > SEED_MAX) {
        vo.HistorySeedIds.erase(vo.HistorySeedIds.begin(), vo.HistorySeedIds.end() - SEED_MAX);
    }
    SaveModel();
    Log::Info("[SeedModel] 使用的种子ID是:{0}   标签类型是:{1}", item->seed_id,
              static_cast<std::int32_t>(item->seed_tep));
    SeedTaEventHelper::SendEvent(*item, "enter", 0, 0, 0);
}

void SeedModel::OnGameEnd(std::string_view result, std::int32_t step, std::int32_t magic) {
    if (!playData) return;
    const std::int64_t seconds = TimeTool::GetCurrentLocalTimestamp() - playData->Time;
    // Taken out and cleared before sending, so one start gives at most one end event. The reset is
    // needed because a moved-from optional still counts as set.
    const PlaySeedData ended = std::move(*playData);
    playData.reset();
    SeedTaEventHelper::SendEvent(*ended.Item, result, static_cast<std::int32_t>(seconds), step, magic);
}

void SeedModel::SaveModel() {
    PlayerPrefs::SetString(KEY, SerializeTool::ToJson(vo));
    PlayerPrefs::Save();
}

}  // namespace zef::seed
