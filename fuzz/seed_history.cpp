// The play-history record kept in the settings store: a record or a SerializeError; a record
// that reads writes back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "seed/SeedModel.h"
#include "seed/SeedTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zef::seed;
    SeedVO record;
    try {
        record = SerializeTool::FromJson<SeedVO>(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const SerializeError&) {
        return 0;
    }
    const auto again = SerializeTool::FromJson<SeedVO>(SerializeTool::ToJson(record));
    if (again.DayTime != record.DayTime || again.GameCount != record.GameCount ||
        again.DayGameCount != record.DayGameCount || again.HistorySeedIds != record.HistorySeedIds) {
        std::abort();
    }
    return 0;
}
