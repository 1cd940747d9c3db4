#pragma once
// The ads the native side manages: rewarded videos, interstitials, opening ads, banners and
// in-game ads, the personalised-ads setting and the consent form. No show operation returns an
// outcome; outcomes come back as native messages through the messenger. The base class lets
// the game run without ads (videos and interstitials ready, banners and in-game ads not);
// ADManager_Android forwards to com.plexa.hostside.AdsBridge, letting native failures reach
// the caller; ADManager_iOS behaves as the base. Only the scripts call it. Main thread only.
#include <string>

#include "engine/android/NativeClass.h"

namespace zef {

class ADManager {
  public:
    // Banner placements, passed to ShowBannerAD as they stand.
    static constexpr const char* ADPOS_BOTTOM = "bottom";
    static constexpr const char* ADPOS_BOTTOM_LEFT = "bottom_left";
    static constexpr const char* ADPOS_BOTTOM_RIGHT = "bottom_right";
    static constexpr const char* ADPOS_TOP = "top";
    static constexpr const char* ADPOS_TOP_LEFT = "top_left";
    static constexpr const char* ADPOS_TOP_RIGHT = "top_right";
    static constexpr const char* ADPOS_TADPOS_NONEOP = "none";

    virtual ~ADManager() = default;

    virtual void Start();
    virtual void SetBannerId(std::string bannerId);
    virtual void SetVideoId(std::string videoId);
    virtual void SetAdControlData(engine::ScriptValue data);
    // A JSON object as text.
    virtual std::string GetConfigConstant();
    virtual bool IsRewardVideoReady();
    virtual void ShowRewardVideo(std::string fromScene);
    virtual bool IsInterstitialReady();
    virtual void ShowInterstitial(std::string fromScene);
    virtual void ShowOpenAD(std::string fromScene);
    virtual void UseCNServer();
    virtual bool IsBannerReady();
    virtual void ShowBannerAD(std::string posType);
    virtual void HideBannerAD();
    virtual void HideAllAds();
    virtual void ShowInGameAD(engine::ScriptValue config);
    virtual void HideInGameAD();
    virtual bool IsInGameADReady();
    virtual void ShareGame(engine::ScriptValue config);
    virtual void SetPersonalizedAds(bool open);
    virtual bool IsShowForm();
    virtual void ShowForm();
    virtual void ResetForm();
};

class ADManager_Android : public ADManager {
  public:
    ADManager_Android();

    void Start() override;
    std::string GetConfigConstant() override;
    bool IsRewardVideoReady() override;
    void ShowRewardVideo(std::string fromScene) override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(std::string fromScene) override;
    void ShowOpenAD(std::string fromScene) override;
    void UseCNServer() override;
    bool IsBannerReady() override;
    void ShowBannerAD(std::string posType) override;
    void HideBannerAD() override;
    void HideAllAds() override;
    // The script's value goes to the native side unchanged.
    void ShowInGameAD(engine::ScriptValue config) override;
    void HideInGameAD() override;
    bool IsInGameADReady() override;
    void SetPersonalizedAds(bool open) override;
    bool IsShowForm() override;
    void ShowForm() override;
    void ResetForm() override;

  private:
    engine::NativeClass _jc;
};

class ADManager_iOS : public ADManager {};

}  // namespace zef
