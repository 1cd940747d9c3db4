#pragma once
// The tween layer logs an error caught inside a tween as a warning that starts with this
// prefix; crash reporting recognises such warnings by it.
#include <string_view>

namespace zef::engine {

inline constexpr std::string_view kTweenCaughtErrorPrefix = "[Tween] error caught inside a tween: ";

}  // namespace zef::engine
