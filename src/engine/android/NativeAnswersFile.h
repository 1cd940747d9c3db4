#pragma once
// A JSON file of canned native answers and timed native messages, for running content's
// Android paths on a desktop (`zefhost run --native FILE`):
//
// clang-format off
//   {
//     "answers": [
//       {"class": "com.example.Bridge", "method": "getName", "result": "zef"},
//       {"class": "com.example.Bridge", "method": "getFree", "results": [400, 120, 50]},
//       {"class": "com.example.Bridge", "method": "track", "error": "service offline"}
//     ],
//     "messages": [
//       {"frame": 30, "object": "SDKMessenger", "method": "CallLuaMsg", "text": "print('hi')"}
//     ]
//   }
// clang-format on
//
// An answer gives one `result` (string, boolean or integer; none for a method without a
// result), or `results`, taken one per call with the last one repeating, or an `error` that
// the call raises. Both lists are optional; any other key is refused, so a misspelt one is
// never silently dropped. A message is delivered at the start of frame `frame` (1 is the first).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zef::engine {

// What is wrong with an answers file, with the file's name and the place in it.
class NativeAnswersError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Native classes, their methods, and for each whether it gives a result (false: it returns
// nothing). The platform services say which exist.
using NativeMethodTable = std::map<std::string, std::map<std::string, bool, std::less<>>, std::less<>>;

struct NativeAnswersFile {
    // A JSON value as given; its kind is checked against the call's result kind at each call.
    using Value = std::variant<std::monostate, std::string, bool, std::int64_t>;

    struct Answer {
        std::string className;
        std::string method;
        std::vector<Value> results;  // at least one unless `error` is set
        std::optional<std::string> error;
    };
    struct Message {
        std::int64_t frame = 1;
        std::string objectName;
        std::string method;
        std::string text;
    };

    std::string name;  // the file as the user gave it
    std::vector<Answer> answers;
    std::vector<Message> messages;

    // Throws NativeAnswersError naming `name` (the file as the user gave it).
    static NativeAnswersFile Parse(std::string_view text, const std::string& name);
    static NativeAnswersFile Load(const std::filesystem::path& path);

    // Throws NativeAnswersError for an answer naming a class or method that is not in `known`,
    // or giving a result to a method that returns nothing: a misspelt name would otherwise be
    // ignored and the run would pass on the built-in answer.
    void RequireKnownMethods(const NativeMethodTable& known) const;

    // Every answer replaces the handler of its method; every message is queued for its frame.
    void Install() const;
};

}  // namespace zef::engine
