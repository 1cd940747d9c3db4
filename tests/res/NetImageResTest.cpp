// Network pictures and their file cache, fetched from file:// addresses (served like
// downloads by the web facility).
#include "res/NetImageRes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/assets/Texture2D.h"
#include "engine/loop/Player.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "support/FrameLoop.h"
#include "support/TempDir.h"

namespace zef {
namespace {

// Checks that a picture whose cached file is damaged gets fetched again from its source. The
// resource loads as a routine on a component of a player world, so it advances only while the test
// steps frames, and a callback reports the end.
class RoutineHost : public engine::Component {};

TEST(NetImageResTest, ADamagedCachedPictureIsDeletedAndFetchedAgain) {
    engine::Player player;
    auto* host = player.world().CreateGameObject("host")->AddComponent<RoutineHost>();
    test::TempDir data;
    engine::Application::SetPersistentDataPath(data.path().string());
    const std::string picture = test::ReadFile(ZEF_SOURCE_DIR "/tests/engine/assets/data/rgba_3x2.png");
    const auto source = data.Write("pictures/card.png", picture);

    // The source address follows the "netimage:" prefix. LocalPath is known before any load, which
    // lets the test plant the damaged file there first.
    auto res = std::make_shared<NetImageRes>("netimage:file://" + source.string());
    // What a crash left of an earlier write.
    data.Write(std::filesystem::relative(res->LocalPath(), data.path()).string(), "damaged");
    res->Retain(this);
    bool done = false;
    host->StartRoutine(res->DoLoadAsync([&] { done = true; }));
    // Stepping ends when the callback has run or after ten seconds, so a stuck load fails the
    // checks below instead of hanging.
    test::StepUntil(player, [&] { return done; }, std::chrono::seconds(10));

    EXPECT_EQ(res->State(), ResState::Ready);
    EXPECT_NE(res->Asset().As<engine::Texture2D>(), nullptr);
    EXPECT_EQ(test::ReadFile(res->LocalPath()), picture) << "the cache holds the picture again";
    // The persistent data path is shared by the whole process and points into this test's
    // temporary folder, so it is put back.
    engine::Application::Reset();
}

}  // namespace
}  // namespace zef
