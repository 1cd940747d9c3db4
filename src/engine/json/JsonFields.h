#pragma once
// Reading members of parsed JSON for the engine's file formats, with errors that say where
// ("sprites[2].rect: expected a number"): std::runtime_error, `where` first when given.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/JsonText.h"

namespace zef::engine::jsonfields {

[[noreturn]] inline void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where.empty() ? what : where + ": " + what);
}

// `text` read by one of the JSON door's parsers (ParseJson, ParseOrderedJson, ...); a text
// that is not JSON fails as "not valid JSON (why)".
template <typename Parse>
auto Parsed(const std::string& where, std::string_view text, Parse parse) -> decltype(parse(text)) {
    try {
        return parse(text);
    } catch (const JsonError& error) {
        Fail(where, std::string("not valid JSON (") + error.what() + ")");
    }
}

// The member, or null when the object has none of that name.
template <typename Json>
const Json* Optional(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

template <typename Json>
float Number(const Json& json, const std::string& where) {
    if (!json.is_number()) Fail(where, "expected a number");
    return json.template get<float>();
}

template <typename Json>
std::string Text(const Json& json, const std::string& where) {
    if (!json.is_string()) Fail(where, "expected a text");
    return json.template get<std::string>();
}

}  // namespace zef::engine::jsonfields
