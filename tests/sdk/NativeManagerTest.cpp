/*
 * Covers the device and app services in three settings: the Android manager over a native side,
 * the base and iOS managers without one, and the free storage answer on a desktop. The Android
 * mapping goes through CheckNativeTable, one recorded call per row, while a second test checks
 * that answers are passed back unchanged. The base tests run in a fixture that supplies a build
 * configuration in a temporary folder and a player with a screen, because several defaults are
 * read from those. Application, Resources, BuildConfig and NativeSide are global, so the tests
 * reset what they touch.
 */
#include "sdk/NativeManager.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "engine/assets/Resources.h"
#include "engine/loop/Player.h"
#include "util/BuildConfig.h"
#include "sdk/NativeCallTable.h"
#include "support/TempDir.h"
#include "util/Format.h"

namespace zef {
namespace {

using engine::NativeResultKind;
using engine::NativeSide;
using Row = test::NativeRow<NativeManager>;

TEST(NativeManagerAndroid, EveryOperationMapsToItsNativeMethod) {
    const auto S = NativeResultKind::String;
    const auto B = NativeResultKind::Boolean;
    const auto I = NativeResultKind::Int32;
    const auto N = NativeResultKind::None;
    // Some operations do not map one to one. SendMail is given six arguments but sends three,
    // GetUserID asks for getOpenUDID, and IsNetAvailable asks for the same connection status as
    // GetNetWorkStatus. Vibrate depends on the overload: the int 40 reaches the native side, the
    // float 0.5 does not.
    const std::vector<Row> rows = {
        {"IsIPhoneX", [](auto& m) { m.IsIPhoneX(); }, ""},
        {"GetPackageName", [](auto& m) { m.GetPackageName(); }, "NativeManager.getAppPackageName()", S},
        {"GetAppName", [](auto& m) { m.GetAppName(); }, "NativeManager.getAppName()", S},
        {"GetVersionCode", [](auto& m) { m.GetVersionCode(); }, "NativeManager.getVersionCode()", I},
        {"GetVersionName", [](auto& m) { m.GetVersionName(); }, "NativeManager.getVersionName()", S},
        {"GetPluginVersion", [](auto& m) { m.GetPluginVersion(); }, "NativeManager.getPluginVersion()", S},
        {"GetDeviceID", [](auto& m) { m.GetDeviceID(); }, "NativeManager.getDeviceID()", S},
        {"GetOpenUDID", [](auto& m) { m.GetOpenUDID(); }, "NativeManager.getOpenUDID()", S},
        {"GetTouristID", [](auto& m) { m.GetTouristID(); }, "NativeManager.getTouristID()", S},
        {"GetPraiseUrl", [](auto& m) { m.GetPraiseUrl(); }, ""},
        {"SendMail", [](auto& m) { m.SendMail("a@b.c", "title", "body", "at", "am", "ab"); },
         R"(NativeManager.sendMail("a@b.c", "title", "body"))", N},
        {"OpenURL", [](auto& m) { m.OpenURL("https://x.y/"); }, R"(NativeManager.openURL("https://x.y/"))",
         N},
        {"GetSystemLanguage", [](auto& m) { m.GetSystemLanguage(); }, "NativeManager.getSysLanguage()", S},
        {"GetAppInstallTime", [](auto& m) { m.GetAppInstallTime(); }, "NativeManager.getAppInstallTime()", S},
        {"GetAppChannel", [](auto& m) { m.GetAppChannel(); }, "NativeManager.getAppChannel()", S},
        {"GetDeviceModel", [](auto& m) { m.GetDeviceModel(); }, "NativeManager.getDeviceModel()", S},
        {"GetDeviceOSVersion", [](auto& m) { m.GetDeviceOSVersion(); }, "NativeManager.getDeviceOSVersion()",
         S},
        {"GetNetworkCountryIso", [](auto& m) { m.GetNetworkCountryIso(); },
         "NativeManager.getNetworkCountryIso()", S},
        {"ShowFirebaseADPN", [](auto& m) { m.ShowFirebaseADPN(); }, "NativeManager.showFirebaseADPN()", N},
        {"SetShareStatus", [](auto& m) { m.SetShareStatus(true); }, ""},
        {"CopyClipboardByText", [](auto& m) { m.CopyClipboardByText("t"); },
         R"(NativeManager.copyClipboardByText("t"))", N},
        {"recording and sharing",
         [](auto& m) {
             // Operations can be chained in one row only when nothing is expected, since a row
             // with an expected call allows exactly one.
             m.StartRecording(), m.StopRecording(), m.PauseRecording(), m.ResumeRecording();
             m.PlayLastRecording(), m.GetFilePath(), m.IsSupportedEveryPlay(),
                 m.IsRecordingSupportedEveryPlay();
             m.ShareImage(), m.ShareVideo(), m.SendAuthLogin(), m.IsSupportedDouyinShare(),
                 m.IsInstalledDouyin();
         },
         ""},
        {"GetUserID", [](auto& m) { m.GetUserID(); }, "NativeManager.getOpenUDID()", S},
        {"Vibrate(float)", [](auto& m) { m.Vibrate(0.5f); }, ""},
        {"Vibrate(int)", [](auto& m) { m.Vibrate(40); }, "NativeManager.vibrate(40)", N},
        {"JoinQQGroup", [](auto& m) { m.JoinQQGroup("key"); }, R"(NativeManager.joinQQGroup("key"))", B},
        {"GetNetWorkStatus", [](auto& m) { m.GetNetWorkStatus(); },
         "NativeManager.getInternetConnectionStatus()", I},
        {"IsNetAvailable", [](auto& m) { m.IsNetAvailable(); }, "NativeManager.getInternetConnectionStatus()",
         I},
        {"ReportCrash", [](auto& m) { m.ReportCrash("boom"); }, R"(NativeManager.reportCrash("boom"))", N},
        {"setCrashUserId", [](auto& m) { m.setCrashUserId("u1"); }, R"(NativeManager.setCrashUserId("u1"))",
         N},
        {"setCrashString", [](auto& m) { m.setCrashString("K", "V"); },
         R"(NativeManager.setCrashString("K", "V"))", N},
        {"setCrashBool", [](auto& m) { m.setCrashBool("DEBUG", false); },
         R"(NativeManager.setCrashBool("DEBUG", false))", N},
        {"testCrash", [](auto& m) { m.testCrash(); }, "NativeManager.testCrash()", N},
        {"isUpLevel21", [](auto& m) { m.isUpLevel21(); }, "NativeManager.isUpLevel21()", B},
        {"isUpVersionCode", [](auto& m) { m.isUpVersionCode(31); }, "NativeManager.isUpVersionCode(31)", B},
        {"naiteReView", [](auto& m) { m.naiteReView(); }, "NativeManager.naiteReView()", N},
        {"IDFA",
         [](auto& m) { m.openIDFAView(), m.openIDFASetView(), m.getIDFAStatus(), m.getIDFACanShowPop(); },
         ""},
        {"getPhoneFreeSize", [](auto& m) { m.getPhoneFreeSize(); }, "NativeManager.getROMAvailableSize()",
         NativeResultKind::Int64},
        {"GetSafeArea", [](auto& m) { m.GetSafeArea(); }, "NativeManager.getDisplayMargin()", S},
        {"openHelpshiftView", [](auto& m) { m.openHelpshiftView(true); },
         "NativeManager.openHelpshiftView(true)", N},
        {"OnGameStart", [](auto& m) { m.OnGameStart(); }, "NativeManager.onGameStart()", N},
        {"GetBuildSdkInt", [](auto& m) { m.GetBuildSdkInt(); }, "NativeManager.getBuildSdkInt()", I},
        {"GetTotalMemorySize", [](auto& m) { m.GetTotalMemorySize(); }, "NativeManager.getTotalMemorySize()",
         I},
        {"GetFreeMemorySize", [](auto& m) { m.GetFreeMemorySize(); }, "NativeManager.getFreeMemorySize()", I},
    };
    NativeManager_Android manager;
    // The answers are fixed by kind, not by method, so GetSafeArea receives the text "answer" and
    // must take it without throwing. The Int64 answer is 1 << 40, which does not fit in 32 bits.
    test::CheckNativeTable<NativeManager>(manager, rows);
}

TEST(NativeManagerAndroid, AnswersComeBackAsTheNativeSideGaveThem) {
    NativeSide::Reset();
    const std::string kClass = "com.plexa.hostside.NativeManager";
    // Larger than a 32-bit integer can hold: cut to 32 bits it would come back as 705032704, so
    // the check below proves the full width survives.
    NativeSide::SetHandler(kClass, "getROMAvailableSize", [](auto&) { return std::int64_t{5'000'000'000}; });
    // Status 0 has to read as no network here. The base manager differs: it keeps answering true
    // even when its status is 0.
    NativeSide::SetHandler(kClass, "getInternetConnectionStatus", [](auto&) { return std::int32_t{0}; });
    NativeSide::SetHandler(kClass, "getOpenUDID", [](auto&) { return std::string("udid-9"); });
    NativeManager_Android manager;
    EXPECT_EQ(manager.getPhoneFreeSize(), 5'000'000'000);
    EXPECT_FALSE(manager.IsNetAvailable());
    EXPECT_EQ(manager.GetUserID(), "udid-9");
    // A method the native side lacks fails the operation that asked for it.
    EXPECT_THROW(manager.GetTouristID(), engine::NativeError);
    // Handlers live in static state and would otherwise still answer in whichever test runs next.
    NativeSide::Reset();
}

// Gives the base manager what it reads in place of a native side: a build configuration under a
// temporary resource root, and a player whose screen sets the safe area. The globals are put back
// on both sides of a test, so neither an earlier suite nor a later one sees these values.
class NativeManagerBase : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::Reset();
        // The root has to point at the temporary folder before the configuration is next read;
        // otherwise the version and package defaults would come from somewhere else.
        engine::Resources::SetRoot(dir.path());
        BuildConfig::Instance()->Dispose();  // read this test's build configuration
        // Written after the old configuration was dropped and before a test asks for a value. The
        // three fields return as GetVersionName, GetVersionCode and GetPackageName.
        dir.Write("build_config.json",
                  R"({"versionName":"3.2.1","versionCode":45,"packageName":"com.zef.cards"})");
        NativeSide::Reset();
    }
    void TearDown() override {
        // Drops the configuration read from the temporary folder, so a later test does not get
        // version 3.2.1 from a cached object.
        BuildConfig::Instance()->Dispose();
        // TearDown runs before the fixture's members are destroyed, so the root stops pointing at
        // the folder while the folder still exists.
        engine::Resources::SetRoot({});
        engine::Application::Reset();
    }
    test::TempDir dir;
    engine::Player player;
};

TEST_F(NativeManagerBase, DefaultsWithoutANativeSide) {
    // GetDeviceID falls back to this name, so setting it makes that row independent of the machine
    // running the test.
    engine::Application::SetDeviceName("desk-7");
    // FormatArg turns the different return types into text, so one table can hold them: 45
    // compares as "45" and false as "False". Where a row joins two operations, || is paired with
    // "False" and && with "True", so both operations have to give the expected answer.
    const std::pair<std::string, std::function<FormatArg(NativeManager&)>> rows[] = {
        {"False", [](auto& m) { return m.IsIPhoneX(); }},
        {"com.zef.cards", [](auto& m) { return m.GetPackageName(); }},
        {"", [](auto& m) { return m.GetAppName(); }},
        {"45", [](auto& m) { return m.GetVersionCode(); }},
        {"3.2.1", [](auto& m) { return m.GetVersionName(); }},
        {"1.0.1", [](auto& m) { return m.GetPluginVersion(); }},
        {"desk-7", [](auto& m) { return m.GetDeviceID(); }},
        {"", [](auto& m) { return m.GetOpenUDID(); }},
        {"", [](auto& m) { return m.GetTouristID(); }},
        {"", [](auto& m) { return m.GetPraiseUrl(); }},
        {"zhs", [](auto& m) { return m.GetSystemLanguage(); }},
        {"1624882683000", [](auto& m) { return m.GetAppInstallTime(); }},
        {"", [](auto& m) { return m.GetAppChannel(); }},
        {"", [](auto& m) { return m.GetDeviceModel(); }},
        {"", [](auto& m) { return m.GetDeviceOSVersion(); }},
        {"CN", [](auto& m) { return m.GetNetworkCountryIso(); }},
        {"False", [](auto& m) { return m.IsSupportedEveryPlay() || m.IsRecordingSupportedEveryPlay(); }},
        {"False", [](auto& m) { return m.IsSupportedDouyinShare() || m.IsInstalledDouyin(); }},
        {"", [](auto& m) { return m.GetUserID(); }},
        {"False", [](auto& m) { return m.JoinQQGroup("k"); }},
        {"True", [](auto& m) { return m.isUpLevel21() && m.isUpVersionCode(99); }},
        {"True", [](auto& m) { return m.getIDFAStatus() && m.getIDFACanShowPop(); }},
        {"0/0/0/0", [](auto& m) { return m.GetSafeArea(); }},
        {"0", [](auto& m) { return m.GetBuildSdkInt(); }},
        {"12000", [](auto& m) { return m.GetTotalMemorySize(); }},
        {"2000", [](auto& m) { return m.GetFreeMemorySize(); }},
    };
    // The iOS manager is held to the same table, so giving it an answer of its own for one of
    // these operations means splitting the rows.
    const std::shared_ptr<NativeManager> managers[] = {std::make_shared<NativeManager>(),
                                                       std::make_shared<NativeManager_iOS>()};
    for (const auto& manager : managers) {
        for (const auto& [expected, read] : rows) {
            EXPECT_EQ(read(*manager).ToString(), expected);
        }
        // None of these has a value to compare. They must return without throwing, testCrash and
        // ReportCrash included, and leave the native call list empty.
        manager->SendMail("a", "b", "c", "d", "e", "f");
        manager->Vibrate(20);
        manager->ReportCrash("x");
        manager->testCrash();
    }
    EXPECT_TRUE(NativeSide::calls().empty());
}

// The desktop answers the free space of the file system that holds the data folder (its
// nearest existing parent before it is made), so the hot-update thresholds act there too.
TEST(NativeManagerDesktop, FreeStorageIsTheDataFoldersFileSystems) {
    // Two roots, because they are often separate file systems with different free space; an answer
    // taken from a fixed place would then fail for one of them.
    for (const char* root : {"/dev/shm", "/tmp"}) {
        SCOPED_TRACE(root);
        // The folders below the root are not created, so the manager has to climb from data past
        // zef-not-made-yet to a directory it can measure.
        engine::Application::SetPersistentDataPath(std::string(root) + "/zef-not-made-yet/data");
        struct statvfs space {};
        // A system without this directory skips it rather than failing.
        if (statvfs(root, &space) != 0) continue;
        // The multiplication binds tighter than the shift, so this is free bytes turned into whole
        // mebibytes: 2621440 blocks of 4096 bytes are 10737418240 bytes, which gives 10240. The
        // Android manager does no such scaling and returns the native number as it is.
        const auto expected = static_cast<std::int64_t>(space.f_bavail * space.f_frsize >> 20);
        // Free space is read twice, a moment apart, and other processes may write in between, so a
        // difference of up to 64 is accepted.
        EXPECT_NEAR(static_cast<double>(NativeManager().getPhoneFreeSize()), static_cast<double>(expected), 64.0);
    }
    // Clears the data path set in the loop, as this test has no fixture to do it.
    engine::Application::Reset();
}

TEST_F(NativeManagerBase, EngineServicesStandInForTheNativeSide) {
    NativeManager manager;
    manager.OpenURL("https://zef.example/help");
    // The engine notes the opened address, so the test can compare it.
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://zef.example/help"});
    manager.CopyClipboardByText("copied");
    EXPECT_EQ(engine::Clipboard::text(), "copied");

    // The fixture reset Application, so this is the status for its default reachability.
    EXPECT_EQ(manager.GetNetWorkStatus(), 1);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(manager.GetNetWorkStatus(), 0);
    // Still true although the status has just become 0: the base manager does not derive this
    // answer from GetNetWorkStatus, so callers cannot use it to detect a lost connection there.
    EXPECT_TRUE(manager.IsNetAvailable());

    // Insets: 88 at the top, 34.5 at the bottom of a 1136 high screen.
    player.SetScreenSize(640, 1136);
    // The rectangle is measured from the bottom left. Its height is 1136 - 88 - 34.5 = 1013.5, so
    // its upper edge lies at 34.5 + 1013.5 = 1048, which leaves 88 above it.
    player.screen().SetSafeArea(engine::Rect{0, 34.5f, 640, 1136 - 88 - 34.5f});
    // The top inset comes first and the bottom one third, with a fraction kept as 34.5. The area
    // spans the full width of 640, so both side insets are 0.
    EXPECT_EQ(manager.GetSafeArea(), "88/0/34.5/0");
}

}  // namespace
}  // namespace zef
