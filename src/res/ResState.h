#pragma once
// The load state of a resource object and the resource kind codes offered to scripts.
#include <cstdint>
#include <string_view>

namespace zef {

enum class ResState : std::int32_t {
    Waiting = 0,  // nothing loaded; may start loading
    Loading = 1,
    Ready = 2,  // the loaded object is available
};

// "Waiting", "Loading", "Ready"; found by the shared formatter.
std::string_view EnumName(ResState state);

// Kind codes for scripts only; the host never reads them.
struct ResType {
    static constexpr std::int16_t Bundle = 0;
    static constexpr std::int16_t ABAsset = 1;
    static constexpr std::int16_t ABScene = 2;
    static constexpr std::int16_t Internal = 3;
    static constexpr std::int16_t NetImageRes = 4;
    static constexpr std::int16_t LocalImageRes = 5;
};

}  // namespace zef
