// Header lines of HTTP answers, one per input line as the network library hands them over:
// any lines give a header list whose names are trimmed and unique in any case.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/web/WebRequest.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zef::engine::HeaderList headers;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        zef::engine::ReadResponseHeaderLine(text.substr(0, length), headers);
        text.remove_prefix(length);
    }
    for (std::size_t i = 0; i < headers.size(); ++i) {
        for (std::size_t j = i + 1; j < headers.size(); ++j) {
            if (SameIgnoringCase(headers[i].first, headers[j].first)) std::abort();
        }
    }
    return 0;
}
