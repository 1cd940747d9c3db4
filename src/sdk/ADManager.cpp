/*
 * Gives the ad calls two behaviours: empty bodies with fixed answers in the base class, and one
 * static native call per method in ADManager_Android. The Android overrides pass their arguments
 * straight to _jc and return what comes back, keeping no state between calls. No show method
 * checks readiness first, so a caller that needs a loaded ad must ask the matching query itself.
 * The method names are plain strings, matched at run time with those answered in
 * BuiltInNativeAnswers.cpp.
 */
#include "sdk/ADManager.h"

#include "sdk/NativeClassNames.h"

namespace zef {

// Without a native side there are no ads: videos and interstitials count as ready so that
// the game's reward paths can be played, banners and in-game ads as not ready.

void ADManager::Start() {}
// Like SetVideoId, SetAdControlData and ShareGame, this has no Android override, so a call on
// Android runs this empty body too.
void ADManager::SetBannerId(std::string) {}
void ADManager::SetVideoId(std::string) {}
void ADManager::SetAdControlData(engine::ScriptValue) {}
// An empty JSON object rather than an empty string, so a caller that parses the text still gets an
// object.
std::string ADManager::GetConfigConstant() {
    return "{}";
}
bool ADManager::IsRewardVideoReady() {
    return true;
}
void ADManager::ShowRewardVideo(std::string) {}
bool ADManager::IsInterstitialReady() {
    return true;
}
void ADManager::ShowInterstitial(std::string) {}
void ADManager::ShowOpenAD(std::string) {}
void ADManager::UseCNServer() {}
bool ADManager::IsBannerReady() {
    return false;
}
void ADManager::ShowBannerAD(std::string) {}
void ADManager::HideBannerAD() {}
void ADManager::HideAllAds() {}
void ADManager::ShowInGameAD(engine::ScriptValue) {}
void ADManager::HideInGameAD() {}
bool ADManager::IsInGameADReady() {
    return false;
}
void ADManager::ShareGame(engine::ScriptValue) {}
void ADManager::SetPersonalizedAds(bool) {}
bool ADManager::IsShowForm() {
    return false;
}
void ADManager::ShowForm() {}
void ADManager::ResetForm() {}

ADManager_Android::ADManager_Android() : _jc(std::string(native_class::kAdsBridge)) {}

void ADManager_Android::Start() {
    _jc.CallStatic("start");
}
std::string ADManager_Android::GetConfigConstant() {
    return _jc.CallStatic<std::string>("getConfigConstant");
}
bool ADManager_Android::IsRewardVideoReady() {
    return _jc.CallStatic<bool>("isRewardVideoReady");
}
void ADManager_Android::ShowRewardVideo(std::string fromScene) {
    _jc.CallStatic("showRewardVideo", {std::move(fromScene)});
}
bool ADManager_Android::IsInterstitialReady() {
    return _jc.CallStatic<bool>("isInterstitialReady");
}
void ADManager_Android::ShowInterstitial(std::string fromScene) {
    _jc.CallStatic("showInterstitial", {std::move(fromScene)});
}
// The native name is not the C++ one with a small first letter: ShowOpenAD calls showOpenAds, and
// the in-game methods likewise use "Ads".
void ADManager_Android::ShowOpenAD(std::string fromScene) {
    _jc.CallStatic("showOpenAds", {std::move(fromScene)});
}
void ADManager_Android::UseCNServer() {
    _jc.CallStatic("useCNServer");
}
bool ADManager_Android::IsBannerReady() {
    return _jc.CallStatic<bool>("isBannerReady");
}
void ADManager_Android::ShowBannerAD(std::string posType) {
    _jc.CallStatic("showBanner", {std::move(posType)});
}
void ADManager_Android::HideBannerAD() {
    _jc.CallStatic("hideBanner");
}
void ADManager_Android::HideAllAds() {
    _jc.CallStatic("hideAllAds");
}
void ADManager_Android::ShowInGameAD(engine::ScriptValue config) {
    _jc.CallStatic("showInGameAds", {std::move(config)});
}
void ADManager_Android::HideInGameAD() {
    _jc.CallStatic("hideInGameAds");
}
bool ADManager_Android::IsInGameADReady() {
    return _jc.CallStatic<bool>("isInGameAdsReady");
}
void ADManager_Android::SetPersonalizedAds(bool open) {
    _jc.CallStatic("setPersonalizedAds", {open});
}
bool ADManager_Android::IsShowForm() {
    return _jc.CallStatic<bool>("isShowForm");
}
void ADManager_Android::ShowForm() {
    _jc.CallStatic("showForm");
}
void ADManager_Android::ResetForm() {
    _jc.CallStatic("resetForm");
}

}  // namespace zef
