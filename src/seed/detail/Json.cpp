/*
 * Reads and writes the JSON behind the library's records, turning bad input into SerializeError
 * with `what` naming the document. A record's reader parses, calls RequireObject, then fetches
 * members one by one. The readers treat an absent or null member as zero or empty and raise an
 * error only for a value of the wrong kind.
 */
#include "seed/detail/Json.h"

#include <limits>

#include "engine/json/JsonText.h"

#include "seed/SeedTools.h"

namespace zef::seed::detail {
namespace {

// The pointer leads into `object` and is valid only while that lives unchanged.
const Json* PresentMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] void ThrowMemberError(std::string_view what, const char* name, std::string_view expected) {
    throw SerializeError(std::string(what) + ": \"" + name + "\" is not " + std::string(expected));
}

}  // namespace

std::string Compact(const Json& value) {
    // An indent of -1 keeps the text on one line. Invalid UTF-8 is replaced by U+FFFD, where the
    // default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParseJson(std::string_view text, std::string_view what) {
    try {
        return zef::engine::ParseOrderedJson(text);
    } catch (const zef::engine::JsonError& error) {
        throw SerializeError(std::string(what) + " is not valid JSON: " + error.what());
    }
}

void RequireObject(const Json& value, std::string_view what) {
    // Without this check an array or a number would pass as an object with no members, since find
    // gives end() on such values, and the readers would return defaults.
    if (!value.is_object()) throw SerializeError(std::string(what) + " is not a JSON object");
}

std::int64_t ReadInt64(const Json& object, const char* name, std::string_view what) {
    const Json* member = PresentMember(object, name);
    if (member == nullptr) return 0;
    // Must come before the integer check, which unsigned values pass too: 9223372036854775808
    // would otherwise turn negative in the conversion.
    if (member->is_number_unsigned() &&
        member->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        ThrowMemberError(what, name, "a signed 64-bit integer");
    }
    if (!member->is_number_integer()) ThrowMemberError(what, name, "an integer");
    return member->get<std::int64_t>();
}

std::int32_t ReadInt32(const Json& object, const char* name, std::string_view what) {
    const std::int64_t value = ReadInt64(object, name, what);
    // Checked before the cast, so 2147483648 raises an error and does not wrap to a negative
    // number.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        ThrowMemberError(what, name, "a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

std::string ReadString(const Json& object, const char* name, std::string_view what) {
    const Json* member = PresentMember(object, name);
    if (member == nullptr) return {};
    if (!member->is_string()) ThrowMemberError(what, name, "a string");
    return member->get<std::string>();
}

std::vector<std::string> ReadStringList(const Json& object, const char* name, std::string_view what) {
    const Json* member = PresentMember(object, name);
    if (member == nullptr) return {};
    if (!member->is_array()) ThrowMemberError(what, name, "an array");
    std::vector<std::string> list;
    list.reserve(member->size());
    for (const Json& entry : *member) {
        // One wrong entry refuses the whole list. A null entry counts as wrong, although a null in
        // place of the list means an empty one.
        if (!entry.is_string()) ThrowMemberError(what, name, "an array of strings");
        list.push_back(entry.get<std::string>());
    }
    return list;
}

}  // namespace zef::seed::detail
