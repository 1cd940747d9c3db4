/*
 * The Android login is one static call through the class handle built in the constructor; it
 * returns nothing here, so the outcome arrives separately.
 */
#include "sdk/ThirdAccountManager.h"

#include "sdk/NativeClassNames.h"

namespace zef {

void ThirdAccountManager::FacebookLogin() {}

ThirdAccountManager_Android::ThirdAccountManager_Android()
    : _jc(std::string(native_class::kFacebookManager)) {}

void ThirdAccountManager_Android::FacebookLogin() {
    _jc.CallStatic("loginFacebook", {std::string("SDKMessenger"), std::string("onFacebookLoginComplete")});
}

}  // namespace zef
