// StringTools' splitting of texts from content and settings: the first byte is the separator,
// the rest the text. The pieces are the text's non-empty runs between separators, in order;
// the numeric splits give numbers or a std::invalid_argument, and never more numbers than
// there are pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/StringTools.h"

using zef::StringTools;

namespace {

template <typename Split>
void CheckNumbers(Split split, std::string_view text, char separator, std::size_t pieces) {
    try {
        if (split(text, separator).size() > pieces) std::abort();
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char separator = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> pieces = StringTools::SplitString(text, separator);
    std::string joined, expected;
    for (const std::string& piece : pieces) {
        if (piece.empty() || piece.find(separator) != std::string::npos) std::abort();
        joined += piece;
    }
    for (char c : text) {
        if (c != separator) expected += c;
    }
    if (joined != expected) std::abort();
    CheckNumbers(&StringTools::SplitInt, text, separator, pieces.size());
    CheckNumbers(&StringTools::SplitFloat, text, separator, pieces.size());
    (void)StringTools::isNull(text);
    return 0;
}
