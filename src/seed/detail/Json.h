#pragma once
// Reading the library's JSON records member by member, with errors that name the record and
// the member. Included by the library's .cpp files only (it brings in the JSON library).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zef::seed::detail {

using Json = nlohmann::ordered_json;

// Compact text (no whitespace, members in declaration order); invalid UTF-8 in strings is
// replaced rather than raised, so a damaged name never stops a record from being written.
std::string Compact(const Json& value);

// Raises SerializeError ("<what> is not valid JSON: ...").
Json ParseJson(std::string_view text, std::string_view what);
// Raises SerializeError unless `value` is an object.
void RequireObject(const Json& value, std::string_view what);

// A missing or null member gives the default; a member of another type (or an integer out
// of range) raises SerializeError.
std::int64_t ReadInt64(const Json& object, const char* name, std::string_view what);
std::int32_t ReadInt32(const Json& object, const char* name, std::string_view what);
std::string ReadString(const Json& object, const char* name, std::string_view what);
std::vector<std::string> ReadStringList(const Json& object, const char* name, std::string_view what);

}  // namespace zef::seed::detail
