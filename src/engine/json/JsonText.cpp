#include "engine/json/JsonText.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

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

// Refuses a member name given twice in one object, which the parser would let the last win.
template <typename Json>
class UniqueKeys {
  public:
    bool operator()(int depth, typename Json::parse_event_t event, Json& parsed) {
        using Event = typename Json::parse_event_t;
        if (event == Event::object_start) {
            mOpen.emplace_back();
        } else if (event == Event::object_end) {
            mOpen.pop_back();
        } else if (event == Event::key && !mOpen.back().insert(parsed.template get<std::string>()).second) {
            throw JsonError("the key \"" + parsed.template get<std::string>() + "\" is given twice in one object (depth " +
                            std::to_string(depth) + ")");
        }
        return true;
    }

  private:
    std::vector<std::set<std::string>> mOpen;
};

template <typename Json>
Json Parse(std::string_view text, bool uniqueKeys = false) {
    RequireDepthWithinLimit(text);
    try {
        if (uniqueKeys) return Json::parse(text, UniqueKeys<Json>());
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

nlohmann::json ParseJsonUniqueKeys(std::string_view text) {
    return Parse<nlohmann::json>(text, true);
}

}  // namespace zef::engine
