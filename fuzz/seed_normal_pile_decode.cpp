// Deal documents from outside: decoding gives a pile or a DealFormatError, never anything
// worse; a pile that decodes re-encodes or refuses with the same error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "seed/Card.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const zef::seed::Pile pile = zef::seed::NormalPile::Decode(text);
        zef::seed::NormalPile::Encode(pile, text);
    } catch (const zef::seed::DealFormatError&) {
    }
    try {
        zef::seed::NumberPile::Decode(text);
    } catch (const zef::seed::DealFormatError&) {
    }
    zef::seed::AsciiPile::Decode(text);
    return 0;
}
