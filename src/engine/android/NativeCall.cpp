#include "engine/android/NativeCall.h"

#include <nlohmann/json.hpp>

namespace zef::engine {

namespace {

// Strings appear as JSON strings, so quotes and line breaks in them keep the log line one line;
// a long one is cut (a character cut in two shows as a replacement character).
std::string Quoted(const std::string& text) {
    const auto quote = [](std::string_view part) {
        return nlohmann::json(std::string(part)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (text.size() <= kMaxLoggedText) return quote(text);
    std::string shown = quote(std::string_view(text).substr(0, kMaxLoggedText));
    shown.insert(shown.size() - 1, "...");
    return shown + " (" + std::to_string(text.size()) + " bytes)";
}

// The text of an argument or a result (nothing for no result).
struct ValueText {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return Quoted(text); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::int32_t number) const { return std::to_string(number); }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(const ScriptValue& value) const { return value.text; }
};

}  // namespace

std::string_view EnumName(NativeResultKind kind) {
    switch (kind) {
        case NativeResultKind::None:
            return "None";
        case NativeResultKind::String:
            return "String";
        case NativeResultKind::Boolean:
            return "Boolean";
        case NativeResultKind::Int32:
            return "Int32";
        case NativeResultKind::Int64:
            return "Int64";
    }
    return "Unknown";
}

std::string Describe(const NativeCall& call) {
    std::string text = call.className + "." + call.method + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::visit(ValueText{}, call.args[i]);
    }
    return text + ")";
}

std::string Describe(const NativeResult& result) {
    return std::visit(ValueText{}, result);
}

}  // namespace zef::engine
