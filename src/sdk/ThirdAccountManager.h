#pragma once
// Sign-in with third-party accounts. Only FacebookLogin exists: the base class does nothing;
// ThirdAccountManager_Android asks com.plexa.hostside.FacebookManager to log in and to report
// to the "SDKMessenger" object, which hears the result as a native message (a Lua chunk).
// ThirdAccountManager_iOS behaves as the base. Main thread only.
#include "engine/android/NativeClass.h"

namespace zef {

class ThirdAccountManager {
  public:
    virtual ~ThirdAccountManager() = default;
    virtual void FacebookLogin();
};

class ThirdAccountManager_Android : public ThirdAccountManager {
  public:
    ThirdAccountManager_Android();
    void FacebookLogin() override;

  private:
    engine::NativeClass _jc;
};

class ThirdAccountManager_iOS : public ThirdAccountManager {};

}  // namespace zef
