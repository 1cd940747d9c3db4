// The "seed_computer" constant comes from the game's configuration: any text gives a switch
// and bands, and a difficulty can be drawn for any roll and count.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "seed/SeedConfigModel.h"
#include "seed/SeedTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zef::seed::Log::Level = zef::seed::LogLevel::None;
    zef::seed::SeedConfigModel model;
    model.InitSeedConstant(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::int32_t today : {0, 1, 29, 30, INT32_MAX, -1}) {
        for (std::int32_t roll = 0; roll < 100; roll += 7) model.DifficultyOfRoll(roll, today);
        model.RandomDifficulty(today);
    }
    return 0;
}
