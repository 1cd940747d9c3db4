#include "engine/json/JsonText.h"

#include <nlohmann/json.hpp>
#include <string>

namespace zef::engine {
namespace {

// Counts brackets outside strings; the parser itself finds every other fault.
void RequireDepthWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                throw JsonError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                                " levels at byte " + std::to_string(i));
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

template <typename Json>
Json Parse(std::string_view text) {
    RequireDepthWithinLimit(text);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // parse_error for syntax and UTF-8, out_of_range for a number that overflows a double.
        throw JsonError(error.what());
    }
}

}  // namespace

nlohmann::json ParseJson(std::string_view text) {
    return Parse<nlohmann::json>(text);
}

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
    return Parse<nlohmann::ordered_json>(text);
}

}  // namespace zef::engine
