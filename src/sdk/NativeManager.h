#pragma once
// Facts about the app and the device, and small system services, for the scripts and the host.
// The base class answers for platforms without a native side (fixed values, the build
// configuration, the engine's facts); NativeManager_Android forwards to the native class
// com.plexa.hostside.NativeManager, whose failures (NativeError) reach the caller unchanged;
// NativeManager_iOS behaves as the base. The registry (SDKBridge) makes the variant.
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/android/NativeClass.h"

namespace zef {

class NativeManager {
  public:
    virtual ~NativeManager() = default;

    virtual bool IsIPhoneX();
    virtual std::string GetPackageName();
    virtual std::string GetAppName();
    virtual std::int32_t GetVersionCode();
    virtual std::string GetVersionName();
    virtual std::string GetPluginVersion();
    virtual std::string GetDeviceID();
    virtual std::string GetOpenUDID();
    virtual std::string GetTouristID();
    virtual std::string GetPraiseUrl();
    virtual void SendMail(std::string address, std::string title, std::string message, std::string alertTitle,
                          std::string alertMessage, std::string alertBtnTitle);
    virtual void OpenURL(std::string url);
    virtual std::string GetSystemLanguage();
    // Milliseconds since 1970-01-01 UTC, in decimal.
    virtual std::string GetAppInstallTime();
    virtual std::string GetAppChannel();
    virtual std::string GetDeviceModel();
    virtual std::string GetDeviceOSVersion();
    virtual std::string GetNetworkCountryIso();
    virtual void ShowFirebaseADPN();
    virtual void SetShareStatus(bool state);
    virtual void CopyClipboardByText(std::string text);
    virtual void StartRecording();
    virtual void StopRecording();
    virtual void PauseRecording();
    virtual void ResumeRecording();
    virtual void PlayLastRecording();
    virtual void GetFilePath();
    virtual bool IsSupportedEveryPlay();
    virtual bool IsRecordingSupportedEveryPlay();
    virtual void ShareImage();
    virtual void ShareVideo();
    virtual void SendAuthLogin();
    virtual bool IsSupportedDouyinShare();
    virtual bool IsInstalledDouyin();
    virtual std::string GetUserID();
    virtual void Vibrate(float duration);
    virtual void Vibrate(std::int32_t duration);
    virtual bool JoinQQGroup(std::string groupKey);
    // 0 means no connection.
    virtual std::int32_t GetNetWorkStatus();
    virtual bool IsNetAvailable();
    virtual void ReportCrash(std::string err);
    virtual void setCrashUserId(std::string userId);
    virtual void setCrashString(std::string key, std::string value);
    virtual void setCrashBool(std::string key, bool value);
    virtual void testCrash();
    virtual bool isUpLevel21();
    virtual bool isUpVersionCode(std::int32_t version);
    virtual void naiteReView();
    virtual void openIDFAView();
    virtual void openIDFASetView();
    virtual bool getIDFAStatus();
    virtual bool getIDFACanShowPop();
    // Free storage in megabytes: on the desktop, the free space of the data folder's file
    // system; kUnknownFreeMB when it cannot be asked.
    virtual std::int64_t getPhoneFreeSize();
    static constexpr std::int64_t kUnknownFreeMB = 50000;
    // "top/0/bottom/0": the screen's insets.
    virtual std::string GetSafeArea();
    virtual void openHelpshiftView(bool enableContactUs);
    virtual void OnGameStart();
    virtual std::int32_t GetBuildSdkInt();
    virtual std::int32_t GetTotalMemorySize();
    virtual std::int32_t GetFreeMemorySize();
};

class NativeManager_Android : public NativeManager {
  public:
    NativeManager_Android();

    std::string GetPackageName() override;
    std::string GetAppName() override;
    std::int32_t GetVersionCode() override;
    std::string GetVersionName() override;
    std::string GetPluginVersion() override;
    std::string GetDeviceID() override;
    std::string GetOpenUDID() override;
    std::string GetTouristID() override;
    // The three alert texts are for other platforms; the native mail form has none.
    void SendMail(std::string address, std::string title, std::string message, std::string alertTitle,
                  std::string alertMessage, std::string alertBtnTitle) override;
    void OpenURL(std::string url) override;
    std::string GetSystemLanguage() override;
    std::string GetAppInstallTime() override;
    std::string GetAppChannel() override;
    std::string GetDeviceModel() override;
    std::string GetDeviceOSVersion() override;
    std::string GetNetworkCountryIso() override;
    void ShowFirebaseADPN() override;
    void CopyClipboardByText(std::string text) override;
    using NativeManager::Vibrate;
    void Vibrate(std::int32_t duration) override;
    bool JoinQQGroup(std::string groupKey) override;
    std::int32_t GetNetWorkStatus() override;
    bool IsNetAvailable() override;
    void ReportCrash(std::string err) override;
    void setCrashUserId(std::string userId) override;
    void setCrashString(std::string key, std::string value) override;
    void setCrashBool(std::string key, bool value) override;
    void testCrash() override;
    bool isUpLevel21() override;
    bool isUpVersionCode(std::int32_t version) override;
    void naiteReView() override;
    std::int64_t getPhoneFreeSize() override;
    std::string GetSafeArea() override;
    void openHelpshiftView(bool enableContactUs) override;
    void OnGameStart() override;
    std::int32_t GetBuildSdkInt() override;
    std::int32_t GetTotalMemorySize() override;
    std::int32_t GetFreeMemorySize() override;

  private:
    engine::NativeClass _jc;
};

class NativeManager_iOS : public NativeManager {};

}  // namespace zef
