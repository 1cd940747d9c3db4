#pragma once
// The host's one way in for JSON text: every configuration, manifest, record and asset file
// that is JSON is parsed here, so every kind of bad text fails the same clear way and no caller
// can forget one of the JSON library's exceptions. Callers turn JsonError into their own error.
// The header names the JSON types only; a caller includes <nlohmann/json.hpp> in its .cpp.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zef::engine {

// A text that is not one JSON value: bad syntax, invalid UTF-8, a number beyond the range of a
// double, nesting deeper than kMaxJsonDepth, or trailing text. The message says what and where.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Deeper texts are refused before parsing: code that walks a document recursively (copies,
// writers, readers of nested lists) must not run out of stack on a hostile file.
constexpr std::size_t kMaxJsonDepth = 256;

// The JSON library's message without its "[json.exception.kind.N] " tag, so errors speak in
// the words of the face that reports them. JsonError messages come without it.
std::string JsonLibraryMessage(const std::exception& error);

// Throw JsonError for any text that is not exactly one JSON value.
nlohmann::json ParseJson(std::string_view text);
// The same, keeping members in the order of the text.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);
// ParseJson that also refuses a key given twice in one object, for files a person writes by
// hand to drive a run, where a repeated key is a mistake that would silently lose a value.
nlohmann::json ParseJsonUniqueKeys(std::string_view text);

}  // namespace zef::engine
