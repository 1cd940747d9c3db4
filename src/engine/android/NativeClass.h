#pragma once
// A handle to one class of the app's native side, by its full name
// ("com.example.Bridge"). Calls are static calls by method name with boxed arguments; they
// return synchronously on the main thread and throw NativeError as NativeSide::Call does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/android/NativeCall.h"

namespace zef::engine {

class NativeClass {
  public:
    explicit NativeClass(std::string className) : mClassName(std::move(className)) {}

    const std::string& className() const { return mClassName; }

    // A method without a result.
    void CallStatic(std::string method, std::vector<NativeArg> args = {}) const;
    // A method whose result is R: std::string, bool, std::int32_t or std::int64_t.
    template <typename R>
    R CallStatic(std::string method, std::vector<NativeArg> args = {}) const;

  private:
    std::string mClassName;
};

extern template std::string NativeClass::CallStatic<std::string>(std::string, std::vector<NativeArg>) const;
extern template bool NativeClass::CallStatic<bool>(std::string, std::vector<NativeArg>) const;
extern template std::int32_t NativeClass::CallStatic<std::int32_t>(std::string, std::vector<NativeArg>) const;
extern template std::int64_t NativeClass::CallStatic<std::int64_t>(std::string, std::vector<NativeArg>) const;

}  // namespace zef::engine
