#pragma once
// One static call into the app's native side: the class by its full name, the method by name,
// the boxed arguments in order and the kind of result the caller expects. Plain values.
#include <any>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zef::engine {

// A value of the script world handed to the native side unchanged. The engine cannot look
// inside it; `text` is what the call log shows of it.
struct ScriptValue {
    std::any value;
    std::string text;
};

// Arguments: a string, a boxed 32-bit integer, a boxed boolean, or a script value.
using NativeArg = std::variant<std::string, std::int32_t, bool, ScriptValue>;

enum class NativeResultKind { None, String, Boolean, Int32, Int64 };
std::string_view EnumName(NativeResultKind kind);

// The answer of a call; std::monostate for a call without a result.
using NativeResult = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t>;

struct NativeCall {
    std::string className;
    std::string method;
    std::vector<NativeArg> args;
    NativeResultKind resultKind = NativeResultKind::None;
};

// A text longer than this shows in the call log as its first kMaxLoggedText bytes and its
// full size: `"abc..." (16777216 bytes)`.
constexpr std::size_t kMaxLoggedText = 256;

// What the call log shows: `com.x.Bridge.method("text", 5, true)`.
std::string Describe(const NativeCall& call);
// `"text"`, `5`, `true` or `false`, nothing for no result.
std::string Describe(const NativeResult& result);

// A native method that does not exist, a failure inside the native side, or an answer of the
// wrong kind. Raised in the host operation that made the call.
class NativeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace zef::engine
