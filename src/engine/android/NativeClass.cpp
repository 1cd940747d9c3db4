/*
 * Turns typed static calls into NativeCall records for NativeSide::Call, translating the C++
 * result type into the result kind the answer is checked against.
 */
#include "engine/android/NativeClass.h"

#include <type_traits>

#include "engine/android/NativeSide.h"

namespace zef::engine {

namespace {

// A new result type needs a branch here as well as an explicit instantiation below, since the body
// of the CallStatic template is not in the header.
template <typename R>
constexpr NativeResultKind KindOf() {
    if constexpr (std::is_same_v<R, std::string>) return NativeResultKind::String;
    if constexpr (std::is_same_v<R, bool>) return NativeResultKind::Boolean;
    if constexpr (std::is_same_v<R, std::int32_t>) return NativeResultKind::Int32;
    if constexpr (std::is_same_v<R, std::int64_t>) return NativeResultKind::Int64;
}

}  // namespace

void NativeClass::CallStatic(std::string method, std::vector<NativeArg> args) const {
    NativeSide::Call({mClassName, std::move(method), std::move(args), NativeResultKind::None});
}

// CallStatic<bool> asks for Boolean, so an Int32 answer raises NativeError inside NativeSide::Call
// before the get runs.
template <typename R>
R NativeClass::CallStatic(std::string method, std::vector<NativeArg> args) const {
    // NativeSide checks the answer's kind, so the get cannot fail.
    return std::get<R>(NativeSide::Call({mClassName, std::move(method), std::move(args), KindOf<R>()}));
}

template std::string NativeClass::CallStatic<std::string>(std::string, std::vector<NativeArg>) const;
template bool NativeClass::CallStatic<bool>(std::string, std::vector<NativeArg>) const;
template std::int32_t NativeClass::CallStatic<std::int32_t>(std::string, std::vector<NativeArg>) const;
template std::int64_t NativeClass::CallStatic<std::int64_t>(std::string, std::vector<NativeArg>) const;

}  // namespace zef::engine
