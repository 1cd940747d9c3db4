// Seed configuration files (packaged or downloaded): parsing gives deals or a SerializeError;
// the deals index, and a deal is picked and encoded or refused with a DealFormatError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs/PlayerPrefs.h"
#include "seed/Card.h"
#include "seed/SeedConfigModel.h"
#include "seed/SeedModel.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zef::seed;
    Log::Level = LogLevel::None;
    SeedConfigModel config;
    try {
        config.SetItems(
            SeedConfigModel::ParseConfig(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const SerializeError&) {
        return 0;
    }
    config.InitSeedConstant("1|3-25;25;25;25");
    SeedModel history;
    history.InitModel();
    for (const EGameType type : {EGameType::Normal, EGameType::DayChallenge, EGameType::ActiveNormal}) {
        for (const EDraw draw : {EDraw::Draw1, EDraw::Draw3}) {
            for (const std::int32_t index : {0, 1, 40}) {
                try {
                    SeedSystem::GetSeedFrom(config, history, type, draw, index);
                } catch (const DealFormatError&) {
                }
            }
        }
    }
    return 0;
}
