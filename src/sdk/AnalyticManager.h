#pragma once
// Analytics events and user properties for the native side, which passes them on to the
// analytics services. `data` and `json` are JSON texts built by the scripts and passed on
// unread. The base class does nothing (GetNewUser is false); AnalyticManager_Android forwards
// to com.plexa.hostside.AnalyticsBridge and lets a native failure reach the caller, except in
// CustomEvent, which logs it as an error and goes on; AnalyticManager_iOS behaves as the base.
// Callers: the scripts, and the hot-update flow's OnEvent. Main thread only.
#include <cstdint>
#include <string>

#include "engine/android/NativeClass.h"
#include "lua/LuaRef.h"

namespace zef {

class AnalyticManager {
  public:
    virtual ~AnalyticManager() = default;

    virtual void SetAccount(std::string userId);
    virtual void OnEvent(std::string eventName, std::string data);
    virtual void SetUserProperty(std::string json);
    virtual void SetUserProperties(std::string data);
    virtual void SetUserOnce(std::string key, std::string value);
    virtual void UserAdd(std::string key, std::int32_t value);
    virtual void EndTimedEvent(std::string eventName);
    virtual void SetLaunchData(lua::LuaRef data);
    virtual void SetNewUser(bool isNewUser);
    virtual bool GetNewUser();
    virtual void SendFirebaseEvent(std::string eventName, std::string data);
    virtual void SetFirebaseUserProperty(std::string key, std::string value);
    virtual void SendAppsFlyerEvent(std::string eventName, std::string data);
    virtual void SendFacebookEvent(std::string eventName, std::string data);
    virtual void SetOnceProperties(std::string json);
    virtual void SendAdSenseShow(std::string sceneName);
    virtual void SendAdSenseButtonShow(std::string sceneName, std::string buttonName);
    virtual void SendAdSenseButtonClick(std::string sceneName, std::string buttonName);
    virtual void SendAdSenseShowAd(std::string sceneName, std::string buttonName);
    virtual void SendAdSenseRewarded(std::string sceneName, std::string buttonName);
    virtual void LevelCompleted(std::string levelType);
    virtual void CustomEvent(std::string key, std::int32_t num);
};

class AnalyticManager_Android : public AnalyticManager {
  public:
    AnalyticManager_Android();

    void SetAccount(std::string userId) override;
    void OnEvent(std::string eventName, std::string data) override;
    void SetUserProperty(std::string json) override;
    void SetUserProperties(std::string data) override;
    void SetUserOnce(std::string key, std::string value) override;
    void UserAdd(std::string key, std::int32_t value) override;
    void SendFirebaseEvent(std::string eventName, std::string data) override;
    void SetFirebaseUserProperty(std::string key, std::string value) override;
    void SendAppsFlyerEvent(std::string eventName, std::string data) override;
    void SendFacebookEvent(std::string eventName, std::string data) override;
    void SetOnceProperties(std::string json) override;
    void SendAdSenseShow(std::string sceneName) override;
    void SendAdSenseButtonShow(std::string sceneName, std::string buttonName) override;
    void SendAdSenseButtonClick(std::string sceneName, std::string buttonName) override;
    void SendAdSenseShowAd(std::string sceneName, std::string buttonName) override;
    void SendAdSenseRewarded(std::string sceneName, std::string buttonName) override;
    void LevelCompleted(std::string levelType) override;
    void CustomEvent(std::string key, std::int32_t num) override;

  private:
    engine::NativeClass _jc;
};

class AnalyticManager_iOS : public AnalyticManager {};

}  // namespace zef
