/*
 * Pins what each ad operation sends to the native side on Android, and that the base and iOS
 * managers send nothing at all. The Android test is a table: each row pairs an operation with the
 * call it must record, and CheckNativeTable resets NativeSide, answers just the named method, runs
 * the row and compares. NativeSide is static state shared by the whole process, so the second test
 * resets it before looking at its call list and message queue.
 */
#include "sdk/ADManager.h"

#include <gtest/gtest.h>

#include "sdk/NativeCallTable.h"

namespace zef {
namespace {

using engine::NativeResultKind;
using Row = test::NativeRow<ADManager>;

TEST(ADManagerAndroid, EveryOperationMapsToItsNativeMethod) {
    const auto B = NativeResultKind::Boolean;
    const auto N = NativeResultKind::None;
    // The text given here is how the value appears in a recorded call: the ShowInGameAD row
    // expects showInGameAds(table), with no trace of the 7. Three rows capture it by reference, so
    // it has to outlive the table check.
    const engine::ScriptValue config{std::any(7), "table"};
    // An empty expected string means the operation must leave the call list empty, which is why
    // two setters can share one row. A row without a kind gets None.
    const std::vector<Row> rows = {
        {"Start", [](auto& m) { m.Start(); }, "AdsBridge.start()", N},
        {"SetBannerId, SetVideoId", [](auto& m) { m.SetBannerId("b"), m.SetVideoId("v"); }, ""},
        {"SetAdControlData", [&](auto& m) { m.SetAdControlData(config); }, ""},
        {"GetConfigConstant", [](auto& m) { m.GetConfigConstant(); }, "AdsBridge.getConfigConstant()",
         NativeResultKind::String},
        {"IsRewardVideoReady", [](auto& m) { m.IsRewardVideoReady(); }, "AdsBridge.isRewardVideoReady()", B},
        {"ShowRewardVideo", [](auto& m) { m.ShowRewardVideo("shop"); },
         R"(AdsBridge.showRewardVideo("shop"))", N},
        {"IsInterstitialReady", [](auto& m) { m.IsInterstitialReady(); }, "AdsBridge.isInterstitialReady()",
         B},
        {"ShowInterstitial", [](auto& m) { m.ShowInterstitial("win"); },
         R"(AdsBridge.showInterstitial("win"))", N},
        {"ShowOpenAD", [](auto& m) { m.ShowOpenAD("start"); }, R"(AdsBridge.showOpenAds("start"))", N},
        {"UseCNServer", [](auto& m) { m.UseCNServer(); }, "AdsBridge.useCNServer()", N},
        {"IsBannerReady", [](auto& m) { m.IsBannerReady(); }, "AdsBridge.isBannerReady()", B},
        {"ShowBannerAD", [](auto& m) { m.ShowBannerAD(ADManager::ADPOS_TOP_LEFT); },
         R"(AdsBridge.showBanner("top_left"))", N},
        {"HideBannerAD", [](auto& m) { m.HideBannerAD(); }, "AdsBridge.hideBanner()", N},
        {"HideAllAds", [](auto& m) { m.HideAllAds(); }, "AdsBridge.hideAllAds()", N},
        {"ShowInGameAD", [&](auto& m) { m.ShowInGameAD(config); }, "AdsBridge.showInGameAds(table)", N},
        {"HideInGameAD", [](auto& m) { m.HideInGameAD(); }, "AdsBridge.hideInGameAds()", N},
        {"IsInGameADReady", [](auto& m) { m.IsInGameADReady(); }, "AdsBridge.isInGameAdsReady()", B},
        {"ShareGame", [&](auto& m) { m.ShareGame(config); }, ""},
        {"SetPersonalizedAds", [](auto& m) { m.SetPersonalizedAds(false); },
         "AdsBridge.setPersonalizedAds(false)", N},
        {"IsShowForm", [](auto& m) { m.IsShowForm(); }, "AdsBridge.isShowForm()", B},
        {"ShowForm", [](auto& m) { m.ShowForm(); }, "AdsBridge.showForm()", N},
        {"ResetForm", [](auto& m) { m.ResetForm(); }, "AdsBridge.resetForm()", N},
    };
    ADManager_Android manager;
    test::CheckNativeTable<ADManager>(manager, rows);
}

TEST(ADManagerBase, WithoutANativeSideVideosAreReadyAndBannersAreNot) {
    engine::NativeSide::Reset();
    // Holding both as the base type lets one loop demand the same answers from each.
    const std::shared_ptr<ADManager> managers[] = {std::make_shared<ADManager>(),
                                                   std::make_shared<ADManager_iOS>()};
    for (const auto& ads : managers) {
        EXPECT_EQ(ads->GetConfigConstant(), "{}");
        EXPECT_TRUE(ads->IsRewardVideoReady());
        EXPECT_TRUE(ads->IsInterstitialReady());
        EXPECT_FALSE(ads->IsBannerReady());
        EXPECT_FALSE(ads->IsInGameADReady());
        EXPECT_FALSE(ads->IsShowForm());
        // These return nothing to compare, so their silence is proved after the loop, by the empty
        // call list and the empty message queue.
        ads->ShowRewardVideo("shop");
        ads->ShowInterstitial("win");
        ads->ShowInGameAD({});
    }
    EXPECT_TRUE(engine::NativeSide::calls().empty());
    EXPECT_EQ(engine::NativeSide::pendingMessages(), 0u);  // and no outcome message follows
}

}  // namespace
}  // namespace zef
