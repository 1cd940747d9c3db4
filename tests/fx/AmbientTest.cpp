/*
 * Steps a Player with fixed frame times and checks what the ambient components leave in rotations,
 * sprite colours and materials. A case builds its objects through the fixture, sets the
 * component's fields and then compares the result after a known number of frames, so the expected
 * angle or offset follows from frames times frame length. The shadow formulas are also called
 * directly as static functions before the component that uses them is run on a card.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Player.h"
#include "engine/ui/Image.h"
#include "engine/tween/TransformTweens.h"
#include "fx/AutoRotation.h"
#include "fx/CullShadow.h"
#include "fx/MoveLightControl.h"

using namespace zef;
using namespace zef::engine;

namespace {

void ExpectSameRotation(Quaternion a, Quaternion b) {
    // q and -q are one rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1e-5
    // allows about half a degree of drift over the accumulated steps.
    EXPECT_NEAR(std::fabs(dot), 1, 1e-5);
}

class AmbientTest : public ::testing::Test {
  protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return player.world().CreateGameObject(name, parent);
    }
    Player player;
};

TEST_F(AmbientTest, AutoRotationTurnsAboutTheParentsAxesAndRotateObjectAboutItsOwn) {
    const Quaternion tilted = Quaternion::Euler(90, 0, 0);
    GameObject* spinner = Make("spinner");
    spinner->transform().SetLocalRotation(tilted);
    spinner->AddComponent<AutoRotation>()->EulerAngleSpeed = {0, 0, 90};
    GameObject* turner = Make("turner");
    turner->transform().SetLocalRotation(tilted);
    turner->AddComponent<RotateObject>()->zSpeed = 90;
    for (int frame = 0; frame < 50; ++frame) player.Step(0.02);  // one second
    // 50 frames of 0.02 s at 90 degrees a second make a quarter turn. Multiplying it on the left
    // turns about the parent's axes, on the right about the object's own; the starting tilt is
    // what makes the two results differ.
    ExpectSameRotation(spinner->transform().localRotation(), Quaternion::Euler(0, 0, 90) * tilted);
    ExpectSameRotation(turner->transform().localRotation(), tilted * Quaternion::Euler(0, 0, 90));
}

TEST_F(AmbientTest, AutoRotationAtRestOrStoppedLeavesTheRotation) {
    const Quaternion start = Quaternion::Euler(10, 20, 30);
    for (bool running : {true, false}) {
        GameObject* object = Make("still");
        object->transform().SetLocalRotation(start);
        auto* rotation = object->AddComponent<AutoRotation>();
        rotation->running = running;
        // Each pass leaves a single reason to stand still: first running at zero speed, then
        // stopped with a speed of 90.
        rotation->EulerAngleSpeed = running ? Vector3{} : Vector3{0, 90, 0};
        player.Step(0.02);
        EXPECT_EQ(object->transform().localRotation(), start);
    }
}

TEST_F(AmbientTest, ForeverRotationTurnsOnceEverySixSecondsAfterItsDelay) {
    GameObject* wheel = Make("wheel");
    auto* rotation = wheel->AddComponent<ForeverRotation>();
    rotation->delayTime = 0.5f;
    GameObject* never = Make("never");
    never->AddComponent<ForeverRotation>()->time = 0;
    for (int frame = 0; frame < 25; ++frame) player.Step(0.02);  // the delay
    for (int frame = 0; frame < 75; ++frame) player.Step(0.02);  // 1.5 s of the 6 s turn
    // 1.5 s of a 6 s turn is 90 degrees, and 270 shows that it runs negative about z. One frame is
    // 1.2 degrees, so the tolerance of 0.5 also catches a delay that ends a frame early or late.
    EXPECT_NEAR(EulerAnglesOf(wheel->transform().localRotation()).z, 270, 0.5f);
    EXPECT_EQ(never->transform().localRotation(), Quaternion{});
}

TEST_F(AmbientTest, ShadowAlphaAndDepth) {
    EXPECT_FLOAT_EQ(CullShadow::ShadowAlpha(3, -3), 0);
    EXPECT_FLOAT_EQ(CullShadow::ShadowAlpha(3, -5), 0);
    EXPECT_FLOAT_EQ(CullShadow::ShadowAlpha(3, 0), 0.4f);
    // The values lie on one line, 0 at z = -3, 0.4 at 0 and 0.5333 at 1; at -5 that line would be
    // negative, and the result is held at 0.
    EXPECT_NEAR(CullShadow::ShadowAlpha(3, 1), 0.5333f, 1e-4);
    EXPECT_FLOAT_EQ(CullShadow::DepthFor(0.5f, 1), 0.6f);
    EXPECT_FLOAT_EQ(CullShadow::DepthFor(-0.1f, 1), 0.9f);  // min z + 0.1 is 0
    EXPECT_FLOAT_EQ(CullShadow::DepthFor(-1, 0.05f), 0);

    GameObject* card = Make("card");
    card->transform().SetPosition({0, 0, 1});
    GameObject* shadow = Make("shadow", card);
    auto* sprite = shadow->AddComponent<SpriteRenderer>();
    auto* cull = shadow->AddComponent<CullShadow>();
    EXPECT_EQ(cull->render.get(), sprite);
    player.Step(0.02);
    EXPECT_EQ(sprite->color().r, 0);
    EXPECT_NEAR(sprite->color().a, 0.5333f, 1e-4);
    EXPECT_TRUE(sprite->material()->HasProperty("_ZPosition"));
}

TEST_F(AmbientTest, LightSweepsWriteTheOffsetFromTheirCurveOrTheirValue) {
    GameObject* image = Make("image");
    auto* ui = image->AddComponent<Image>();
    auto* sweep = image->AddComponent<MoveLightControl4>();
    sweep->curve = AnimationCurve::Linear(0, 0, 1, 10);
    for (int frame = 0; frame < 25; ++frame) player.Step(0.02);
    EXPECT_NEAR(ui->GetMaterial()->GetFloat("_Offset"), 5, 1e-3);  // its own clock: 0.5 s

    auto* byValue = Make("value")->AddComponent<MoveLightB1>();
    byValue->mat = std::make_shared<Material>();
    byValue->m_type = LightSweepMode::animation;
    byValue->ani = 0.25f;
    // With neither a curve nor the value mode there is no offset to write, so the material must
    // stay without the property.
    auto* noCurve = Make("none")->AddComponent<MoveLightB1>();
    noCurve->mat = std::make_shared<Material>();
    player.Step(0.02);
    EXPECT_EQ(byValue->mat->GetFloat("_Offset"), 0.25f);
    EXPECT_FALSE(noCurve->mat->HasProperty("_Offset"));
}

}  // namespace
