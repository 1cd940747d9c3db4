#pragma once
// The full names of the app's native classes that the Android managers open. The native side
// is built against these names: they are part of its contract.
#include <string_view>

namespace zef::native_class {

inline constexpr std::string_view kAdsBridge = "com.plexa.hostside.AdsBridge";
inline constexpr std::string_view kAnalyticsBridge = "com.plexa.hostside.AnalyticsBridge";
inline constexpr std::string_view kNativeManager = "com.plexa.hostside.NativeManager";
inline constexpr std::string_view kNotification = "com.plexa.hostside.Notification";
inline constexpr std::string_view kFirebaseNotification = "com.plexa.hostside.FirebaseNotification";
inline constexpr std::string_view kFacebookManager = "com.plexa.hostside.FacebookManager";

}  // namespace zef::native_class
