/*
 * Reads canned native answers and messages from JSON and puts them in place of the native side.
 * Load reads the bytes and passes them to Parse, which checks the structure and builds plain
 * values, reporting the first mistake with its place in the file. RequireKnownMethods then
 * compares the answers with a table of existing methods; it is a separate step that the caller
 * must make before Install. Install registers the handlers, and only when a call arrives is an
 * answer converted to the kind that call expects.
 */
#include "engine/android/NativeAnswersFile.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/android/NativeSide.h"
#include "engine/json/JsonText.h"

namespace zef::engine {

namespace {

using Json = nlohmann::json;

// A whole number of the file as a 64-bit integer; nothing for fractions, other kinds and
// whole numbers beyond its range (the JSON library keeps those unsigned).
std::optional<std::int64_t> WholeNumber(const Json& value) {
    // The unsigned test has to come first: the JSON library also counts unsigned numbers as
    // integers, and reading 9223372036854775808 as signed would wrap to a negative number.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// Checks and converts the parts of a document. It holds just the file name for its messages; the
// place, such as answers[2].results[0], is passed down from call to call as `where`.
class Reader {
  public:
    explicit Reader(const std::string& name) : mName(name) {}

    // Being noreturn lets functions such as Value end in a call to Fail without returning anything
    // after it.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw NativeAnswersError("native answers file '" + mName +
                                 "': " + (where.empty() ? "" : where + ": ") + what);
    }

    void AllowOnly(const Json& object, const std::string& where,
                   std::initializer_list<std::string_view> keys) const {
        // The readers call AllowOnly before they look up a key, so this test also guarantees them
        // an object to search.
        if (!object.is_object()) Fail(where, "must be a JSON object");
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (std::string_view allowed : keys) known = known || key == allowed;
            if (!known) Fail(where, "unknown key \"" + key + "\"");
        }
    }

    std::string String(const Json& object, const std::string& where, const char* key,
                       bool required = true) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required) Fail(where, std::string("\"") + key + "\" is missing");
            return {};
        }
        if (!found->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
        return found->get<std::string>();
    }

    NativeAnswersFile::Value Value(const Json& value, const std::string& where) const {
        if (value.is_null()) return std::monostate{};
        if (value.is_string()) return value.get<std::string>();
        if (value.is_boolean()) return value.get<bool>();
        if (const auto number = WholeNumber(value)) return *number;
        // A number as written, anything else by its kind: the line stays short.
        Fail(where, "a result must be a string, a boolean, a 64-bit integer or null, not " +
                        (value.is_number() ? value.dump() : std::string("an ") + value.type_name()));
    }

    NativeAnswersFile::Answer Answer(const Json& entry, const std::string& where) const {
        AllowOnly(entry, where, {"class", "method", "result", "results", "error"});
        NativeAnswersFile::Answer answer;
        answer.className = String(entry, where, "class");
        answer.method = String(entry, where, "method");
        if (answer.className.empty() || answer.method.empty())
            Fail(where, "\"class\" and \"method\" must not be empty");
        // None of the three is allowed too: it means the same as a null result.
        const int given =
            int(entry.contains("result")) + int(entry.contains("results")) + int(entry.contains("error"));
        if (given > 1) Fail(where, "give one of \"result\", \"results\" and \"error\"");
        if (entry.contains("error")) {
            answer.error = String(entry, where, "error");
        } else if (entry.contains("results")) {
            const Json& results = entry["results"];
            // An empty list is refused because the handler made by Install falls back to the last
            // element and so needs at least one.
            if (!results.is_array() || results.empty()) Fail(where, "\"results\" must be a non-empty array");
            for (std::size_t i = 0; i < results.size(); ++i) {
                answer.results.push_back(Value(results[i], where + ".results[" + std::to_string(i) + "]"));
            }
        } else {
            // A missing result is stored as one empty value, which keeps the rule that results is
            // empty only when error is set.
            answer.results.push_back(entry.contains("result") ? Value(entry["result"], where + ".result")
                                                              : NativeAnswersFile::Value{});
        }
        return answer;
    }

    NativeAnswersFile::Message Message(const Json& entry, const std::string& where) const {
        AllowOnly(entry, where, {"frame", "object", "method", "text"});
        NativeAnswersFile::Message message;
        const auto frame = entry.find("frame");
        // A missing frame, a fraction and a number out of range all become nullopt, so the one
        // check below covers them together with 0 and negative numbers.
        const auto number = frame == entry.end() ? std::nullopt : WholeNumber(*frame);
        if (!number || *number < 1) Fail(where, "\"frame\" must be a whole number from 1");
        message.frame = *number;
        message.objectName = String(entry, where, "object");
        message.method = String(entry, where, "method");
        message.text = String(entry, where, "text");
        if (message.objectName.empty() || message.method.empty()) {
            Fail(where, "\"object\" and \"method\" must not be empty");
        }
        return message;
    }

    // Reads an optional array; a missing key gives an empty list, but a key with null is an error.
    // The element's index goes into its place, so the second message is reported as messages[1].
    template <typename Item, typename ReadItem>
    std::vector<Item> List(const Json& document, const char* key, ReadItem read) const {
        std::vector<Item> items;
        const auto found = document.find(key);
        if (found == document.end()) return items;
        if (!found->is_array()) Fail(key, "must be an array");
        for (std::size_t i = 0; i < found->size(); ++i) {
            items.push_back(read((*found)[i], std::string(key) + "[" + std::to_string(i) + "]"));
        }
        return items;
    }

  private:
    // A reference, not a copy: the name has to outlive the Reader, which is why readers are made
    // as locals beside the name they use.
    const std::string& mName;
};

// The file's value as the call's result kind, or NativeError.
NativeResult Convert(const NativeAnswersFile::Value& value, const NativeCall& call) {
    auto wrong = [&]() -> NativeError {
        return NativeError("the native answers file gives " + call.className + "." + call.method +
                           " a result that is not a " + std::string(EnumName(call.resultKind)));
    };
    switch (call.resultKind) {
        case NativeResultKind::None:
            // A caller that expects no result gets none, whatever the file holds.
            return std::monostate{};
        case NativeResultKind::String:
            if (const auto* text = std::get_if<std::string>(&value)) return *text;
            throw wrong();
        case NativeResultKind::Boolean:
            if (const auto* flag = std::get_if<bool>(&value)) return *flag;
            throw wrong();
        case NativeResultKind::Int32:
            // The range is checked before the cast, which would otherwise change the number:
            // 2147483648 is refused here but accepted for Int64.
            if (const auto* number = std::get_if<std::int64_t>(&value);
                number && *number >= std::numeric_limits<std::int32_t>::min() &&
                *number <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(*number);
            }
            throw wrong();
        case NativeResultKind::Int64:
            if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
            throw wrong();
    }
    // Reached only with a value outside the enumeration; the function still has to end in a result
    // or an exception.
    throw wrong();
}

}  // namespace

NativeAnswersFile NativeAnswersFile::Parse(std::string_view text, const std::string& name) {
    const Reader reader(name);
    Json document;
    try {
        document = ParseJsonUniqueKeys(text);
    } catch (const JsonError& error) {
        // Rethrown as NativeAnswersError, so callers have one error type to handle for both bad
        // JSON and bad content.
        reader.Fail("", std::string("not valid JSON: ") + error.what());
    }
    reader.AllowOnly(document, "", {"answers", "messages"});
    NativeAnswersFile file;
    file.name = name;
    file.answers = reader.List<Answer>(document, "answers", [&](const Json& entry, const std::string& where) {
        return reader.Answer(entry, where);
    });
    file.messages = reader.List<Message>(
        document, "messages",
        [&](const Json& entry, const std::string& where) { return reader.Message(entry, where); });
    return file;
}

NativeAnswersFile NativeAnswersFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw NativeAnswersError("native answers file '" + path.string() + "': cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

// Stops at the first answer that does not fit the table. Messages are not checked, as the table
// says nothing about their targets.
void NativeAnswersFile::RequireKnownMethods(const NativeMethodTable& known) const {
    const Reader reader(name);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const Answer& answer = answers[i];
        const std::string where = "answers[" + std::to_string(i) + "]";
        const auto methods = known.find(answer.className);
        if (methods == known.end()) reader.Fail(where, "no native class \"" + answer.className + "\"");
        const auto method = methods->second.find(answer.method);
        if (method == methods->second.end()) {
            reader.Fail(where, "no native method \"" + answer.method + "\" in " + answer.className);
        }
        // Only a real value counts as a result: an omitted result, a null or an error is fine for
        // a method that returns nothing.
        const bool givesResult = std::ranges::any_of(
            answer.results, [](const Value& value) { return !std::holds_alternative<std::monostate>(value); });
        if (!method->second && givesResult) {
            reader.Fail(where, answer.className + "." + answer.method + " returns nothing: give it no result");
        }
    }
}

void NativeAnswersFile::Install() const {
    for (const Answer& answer : answers) {
        // The counter is shared, so copies of the handler continue one sequence instead of each
        // starting again. Each Install makes new counters and so starts from the first result.
        auto next = std::make_shared<std::size_t>(0);
        // The handler captures a copy of the answer, so it keeps working after this object is
        // gone.
        NativeSide::SetHandler(
            answer.className, answer.method, [answer, next](const NativeCall& call) -> NativeResult {
                if (answer.error) throw NativeError(*answer.error);
                // The index stops at the last element: with results 400, 120 and 50, calls one to
                // four read indexes 0, 1, 2 and 2.
                const Value& value = answer.results[std::min(*next, answer.results.size() - 1)];
                // Counted before the conversion, so a call that fails because of the wrong kind
                // still uses up its result.
                ++*next;
                return Convert(value, call);
            });
    }
    for (const Message& message : messages) {
        NativeSide::SendMessageAtFrame(message.frame, message.objectName, message.method, message.text);
    }
}

}  // namespace zef::engine
