/*
 * Pins down which native call the Android notice and account managers make, and that the base and
 * iOS variants make none. The Android tests are tables: a row holds a label, a lambda that drives
 * the manager, the call text expected and the kind of result asked for, and CheckNativeTable goes
 * through them. The last test works without a table and reads the native side's call log directly.
 */
#include "sdk/NoticeManager.h"

#include <gtest/gtest.h>

#include "sdk/NativeCallTable.h"
#include "sdk/ThirdAccountManager.h"

namespace zef {
namespace {

using engine::NativeResultKind;

TEST(NoticeManagerAndroid, EveryOperationMapsToItsNativeMethod) {
    const auto N = NativeResultKind::None;
    // The result kind belongs to the expectation: GetPushState has to ask for a Boolean and
    // GetPushOpenValue for a String, while calls whose answer is not used ask for None.
    const std::vector<test::NativeRow<NoticeManager>> rows = {
        {"SubscribeToTopic", [](auto& m) { m.SubscribeToTopic("t", "news"); },
         R"(FirebaseNotification.subscribeToTopic("t", "news"))", N},
        {"UnsubscribeFromTopic", [](auto& m) { m.UnsubscribeFromTopic("t"); },
         R"(FirebaseNotification.unsubscribeFromTopic("t"))", N},
        {"SetPushState", [](auto& m) { m.SetPushState(true); }, "Notification.setPushStatus(true)", N},
        {"GetPushState", [](auto& m) { m.GetPushState(); }, "Notification.getPushStatus()",
         NativeResultKind::Boolean},
        {"GetPushOpenValue", [](auto& m) { m.GetPushOpenValue(); }, "Notification.getPushOpenValue()",
         NativeResultKind::String},
        {"PushCallBack, InitNotifiction", [](auto& m) { m.PushCallBack("{}"), m.InitNotifiction(); }, ""},
        {"daily notices",
         [](auto& m) {
             // The comma operator puts two calls into one lambda, so the row's expectation covers
             // both of them.
             m.EveryDayLocalNotification("m", "t", "9:00", 1), m.CancelEveryDayLocalNotification("t");
         },
         ""},
        // Time first, tag second; the message and the interval stay behind.
        {"RegisterNotification", [](auto& m) { m.RegisterNotification("daily", "Play!", "3600", 86400); },
         R"(Notification.setNotice("3600", "daily"))", N},
        {"CancelNotification", [](auto& m) { m.CancelNotification("daily"); },
         R"(Notification.closeNotic("daily"))", N},
    };
    NoticeManager_Android manager;
    test::CheckNativeTable<NoticeManager>(manager, rows);
}

// The two arguments name the object and the method that the login result is to be sent to, so they
// must match the messenger object's name on the engine side.
TEST(ThirdAccountManagerAndroid, FacebookLoginAsksForTheResultAtTheMessenger) {
    ThirdAccountManager_Android manager;
    test::CheckNativeTable<ThirdAccountManager>(
        manager, {{"FacebookLogin", [](auto& m) { m.FacebookLogin(); },
                   R"(FacebookManager.loginFacebook("SDKMessenger", "onFacebookLoginComplete"))",
                   NativeResultKind::None}});
}

TEST(NoticeAndAccountBase, DefaultsWithoutANativeSide) {
    // Clears calls left by earlier tests, since the log is shared and the last check needs it
    // empty.
    engine::NativeSide::Reset();
    const std::shared_ptr<NoticeManager> notices[] = {std::make_shared<NoticeManager>(),
                                                      std::make_shared<NoticeManager_iOS>()};
    for (const auto& notice : notices) {
        EXPECT_FALSE(notice->GetPushState());
        EXPECT_EQ(notice->GetPushOpenValue(), "-1");
        notice->RegisterNotification("t", "m", "60", 0);
        notice->SubscribeToTopic("t", "news");
    }
    ThirdAccountManager().FacebookLogin();
    ThirdAccountManager_iOS().FacebookLogin();
    // Covers everything above at once: a getter, registration, subscription or login that reached
    // the native side would have left an entry here.
    EXPECT_TRUE(engine::NativeSide::calls().empty());
}

}  // namespace
}  // namespace zef
