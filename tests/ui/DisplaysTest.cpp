// ImageNumber, ProgressBar, OpacityGroup_SP and GradientEffect.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIVertex.h"
#include "lua/LuaError.h"
#include "ui/GradientEffect.h"
#include "ui/ImageNumber.h"
#include "ui/OpacityGroup_SP.h"
#include "ui/ProgressBar.h"
#include "ui/UiTestKit.h"

namespace zef {
namespace {

using engine::GameObject;

// The sprite has no texture because the layout checks here use only its size. The pivot is at the
// centre, so a glyph's position is the position of its middle.
std::shared_ptr<engine::Sprite> Glyph(float width, float height) {
    return std::make_shared<engine::Sprite>("glyph", nullptr, engine::Rect{0, 0, width, height},
                                            engine::Vector2{0.5f, 0.5f});
}

class DisplaysTest : public testing::UiTest {
  protected:
    // Ten glyphs of width 20 for "0123456789"; "7" is taller.
    ImageNumber* AddNumber(GameObject* object) {
        // FontAtlas is indexed by digit, so the order of the pushes matters: entry 7 must be the
        // glyph for "7". That one taller glyph lets a test tell the height of the tallest glyph
        // from the height of the first.
        auto* number = object->AddComponent<ImageNumber>();
        for (int i = 0; i < 10; ++i) number->FontAtlas.push_back(Glyph(20, i == 7 ? 40 : 30));
        return number;
    }
    // Pass true for numbers in the world, whose glyphs are placed by their local position, and
    // false for numbers on the screen, whose glyphs are placed by their anchored position. The
    // result follows the order of TextObject, which is the order of the text.
    static std::vector<float> Positions(const ImageNumber& number, bool sprite) {
        std::vector<float> xs;
        for (GameObject* glyph : number.TextObject()) {
            xs.push_back(sprite ? glyph->transform().localPosition().x
                                : glyph->rectTransform()->anchoredPosition.x);
        }
        return xs;
    }
};

// The row is centred on the number's own origin. Ten glyphs of width 20 span 200, from -100 to
// 100, so the first middle is at -100 + 10 = -90 and the last at 90. The element is resized to
// that width and to the height of the tallest glyph, the 40 of "7".
TEST_F(DisplaysTest, ImageNumberCentresItsGlyphs) {
    ImageNumber* number = AddNumber(AddElement("Score", screen));
    ASSERT_EQ(number->type, ImageNumberType::IMAGE);
    number->SetText("0123456789");
    EXPECT_EQ(number->TextString, "0123456789");
    const auto xs = Positions(*number, false);
    ASSERT_EQ(xs.size(), 10u);
    EXPECT_FLOAT_EQ(xs.front(), -90);
    EXPECT_FLOAT_EQ(xs.back(), 90);
    EXPECT_EQ(engine::RectLayout::Size(*number->gameObject()->rectTransform()), (engine::Vector2{200, 40}));
    GameObject* first = number->TextObject().front();
    EXPECT_EQ(first->name(), "0");
    EXPECT_EQ(first->rectTransform()->anchorMin, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(first->rectTransform()->sizeDelta, (engine::Vector2{20, 30}));  // native size

    number->SetString("1 2");  // a 5-pixel blank, no object for it: width 45
    // The row runs from -22.5 to 22.5. "1" has its middle at -22.5 + 10 = -12.5, the blank takes
    // -2.5 to 2.5, and "2" has its middle at 12.5.
    EXPECT_EQ(Positions(*number, false), (std::vector<float>{-12.5f, 12.5f}));
    // Two children also shows that the ten glyphs of the earlier text are gone, since setting a
    // text replaces the old glyphs and does not add to them.
    EXPECT_EQ(number->gameObject()->children().size(), 2u);
}

TEST_F(DisplaysTest, ImageNumberRebuildsAndClearsEveryChild) {
    ImageNumber* number = AddNumber(AddElement("Score", screen));
    number->SetString("42");
    const std::weak_ptr<GameObject> before = WeakOf(number->TextObject().front());
    // This child was not made by the number, yet the next SetString removes it as well. Nothing
    // that must survive a change of text can be kept under a number's object.
    player.world().CreateGameObject("Badge", number->gameObject());
    // The text is the same as before, so this also shows that an unchanged text is not skipped:
    // its glyphs are built afresh.
    number->SetString("42");
    ASSERT_EQ(number->TextObject().size(), 2u);
    EXPECT_TRUE(before.expired()) << "a new glyph object (its memory may be the old one's)";
    EXPECT_EQ(number->gameObject()->FindChild("Badge"), nullptr);
    // An empty text is a valid value that leaves no glyphs and shrinks the element to zero size
    // instead of keeping the last one.
    number->SetString("");
    EXPECT_TRUE(number->TextObject().empty());
    EXPECT_EQ(engine::RectLayout::Size(*number->gameObject()->rectTransform()), (engine::Vector2{0, 0}));
}

// The object is created outside the screen, which makes the component choose SPRITE by itself. The
// layout is the one used on the screen divided by 100, so the first middle moves from -90 to -0.9.
TEST_F(DisplaysTest, ImageNumberInTheWorldPlacesSpritesAtAHundredthOfTheirWidth) {
    ImageNumber* number = AddNumber(player.world().CreateGameObject("WorldScore"));
    ASSERT_EQ(number->type, ImageNumberType::SPRITE);
    number->SetString("0123456789");
    const auto xs = Positions(*number, true);
    EXPECT_FLOAT_EQ(xs.front(), -0.9f);
    EXPECT_FLOAT_EQ(xs.back(), 0.9f);
    EXPECT_NE(number->TextObject().front()->GetComponent<engine::SpriteRenderer>(), nullptr);
}

// A duration of zero or less, or one as long as 150, is replaced by one second, while 100 is still
// taken as given. The final 1.0 in the list is a valid duration that gives the same result. The
// target is clamped too, so 1.5 becomes 1.
TEST_F(DisplaysTest, ProgressToFallsBackToOneSecondForBadDurations) {
    auto* bar = player.world().CreateGameObject("Bar")->AddComponent<ProgressBar>();
    for (const float duration : {0.0f, -1.0f, 150.0f, 1.0f}) {
        bar->ProgressTo(0.8f, duration);
        EXPECT_FLOAT_EQ(bar->endTime, 1) << duration;
    }
    bar->ProgressTo(1.5f, 100);
    EXPECT_FLOAT_EQ(bar->endTime, 100);
    EXPECT_FLOAT_EQ(bar->targetValue, 1);
}

TEST_F(DisplaysTest, ProgressAnimatesLinearlyAndSineInOutSwingsBack) {
    GameObject* fill = AddElement("Fill", screen, {}, {0, 20});
    auto* bar = player.world().CreateGameObject("Bar")->AddComponent<ProgressBar>();
    // The bar component sits on an object of its own and draws into whatever element it is given,
    // so the checks read the size of the fill and not that of the bar's object.
    bar->SetTargetBar(fill);
    bar->maxLangth = 300;
    bar->SetProgress(0.2f);
    bar->ProgressTo(0.8f, 2);
    // Half of the two seconds has passed, so the value is 0.2 + (0.8 - 0.2) x 0.5 = 0.5, and the
    // drawn width is 0.5 x 300 = 150.
    bar->StepProgress(1);
    EXPECT_FLOAT_EQ(bar->progress(), 0.5f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->sizeDelta.x, 150);
    bar->StepProgress(1);
    EXPECT_FLOAT_EQ(bar->progress(), 0.8f);
    EXPECT_FALSE(bar->isPlaying);
    EXPECT_FLOAT_EQ(fill->rectTransform()->sizeDelta.y, 20);  // the height stays

    // This easing follows a full sine wave around the start value: start + (target - start) x
    // sin(2 pi t / duration). From 0.5 to 0.7 in 4 seconds it peaks at 0.7 after 1 second, is back
    // at 0.5 after 2 and dips to 0.3 after 3.
    bar->easeType = Ease::SineInOut;
    bar->SetProgress(0.5f);
    bar->ProgressTo(0.7f, 4);
    const struct {
        float at;  // seconds since the start
        float value;
    } shape[] = {
        {1, 0.7f}, {2, 0.5f}, {3, 0.3f}, {3.5f, 0.5f - 0.2f * std::sin(std::numbers::pi_v<float> / 4)}};
    float clock = 0;
    for (const auto& point : shape) {
        // StepProgress takes the time since the last call, while the table holds times since the
        // start. The steps are therefore 1, 1, 1 and 0.5 seconds.
        bar->StepProgress(point.at - clock);
        clock = point.at;
        EXPECT_NEAR(bar->progress(), point.value, 1e-5) << point.at;
    }
    // This step goes to 4.5 seconds, past the end. The wave itself would be back at 0.5 by 4
    // seconds, so the bar has to be set to the target when the time is up.
    bar->StepProgress(1);
    EXPECT_FLOAT_EQ(bar->progress(), 0.7f);
}

// Values outside 0 to 1 are pulled to the nearer end before they are stored. The same value is
// then drawn in one of two ways: as the image's fill amount for CIRCLE, or as the element's width
// for LEFT_TO_RIGHT, where 0.25 x 300 gives 75.
TEST_F(DisplaysTest, ProgressClampsAndDrawsWidthOrFill) {
    GameObject* fill = AddElement("Fill", screen, {}, {0, 20});
    auto* image = fill->AddComponent<engine::Image>();
    auto* bar = player.world().CreateGameObject("Bar")->AddComponent<ProgressBar>();
    bar->SetTargetBar(fill);
    bar->SetProgress(1.7f);
    EXPECT_FLOAT_EQ(bar->progress(), 1);
    bar->SetProgress(-0.2f);
    EXPECT_FLOAT_EQ(bar->progress(), 0);
    bar->derection = Derection::CIRCLE;
    bar->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    bar->derection = Derection::LEFT_TO_RIGHT;
    bar->maxLangth = 300;
    bar->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->sizeDelta.x, 75);
    // Comparisons with a NaN are false, so a plain clamp could let it through and it would end up
    // in the width. Both the progress and the target of ProgressTo must turn it into 0.
    bar->SetProgress(std::nanf(""));  // not a number counts as 0
    EXPECT_FLOAT_EQ(bar->progress(), 0);
    EXPECT_FLOAT_EQ(fill->rectTransform()->sizeDelta.x, 0);
    bar->ProgressTo(std::nanf(""), 1);
    EXPECT_FLOAT_EQ(bar->targetValue, 0);
}

TEST_F(DisplaysTest, ScriptsCannotStoreAValueOutsideAFieldsRange) {
    ImageNumber* number = AddNumber(AddElement("Score", screen));
    auto* bar = player.world().CreateGameObject("Bar")->AddComponent<ProgressBar>();
    Runtime().Global().Set("number", number);
    Runtime().Global().Set("bar", bar);
    // Each row pairs an assignment with a part of the error it must raise. For 0/0, which is NaN
    // in Lua, the expected text stops before the value, because the way a NaN is printed differs
    // between platforms.
    const struct {
        const char* script;
        const char* error;
    } refused[] = {
        {"bar.derection = 9", "Derection has no member 9"},
        {"bar.easeType = -4", "Ease has no member -4"},
        {"number.type = 7", "ImageNumberType has no member 7"},
        {"bar.maxLangth = -1", "maxLangth must be at least 0, not -1"},
        {"number.BlankWidth = -5", "BlankWidth must be at least 0, not -5"},
        {"number.BlankWidth = 0/0", "BlankWidth must be at least 0"},
    };
    for (const auto& [script, error] : refused) {
        try {
            Runtime().DoString(script);
            // ADD_FAILURE records the failure without throwing, so the catch below does not
            // swallow it and the remaining rows still run.
            ADD_FAILURE() << script << " was accepted";
        } catch (const lua::LuaError& failure) {
            EXPECT_NE(std::string(failure.what()).find(error), std::string::npos) << failure.what();
        }
    }
    // A refused assignment must leave the field as it was. These are the defaults, still in place
    // after all six attempts.
    EXPECT_EQ(bar->derection, Derection::LEFT_TO_RIGHT);
    EXPECT_EQ(bar->maxLangth, 100);
    EXPECT_FLOAT_EQ(number->BlankWidth, 5);
    // Values that are accepted go through the same bindings. A NaN progress is stored as 0, unlike
    // a NaN BlankWidth, which is refused. Setting a nil text, by method or by property, clears the
    // number and does not raise an error.
    Runtime().DoString(R"(
        bar.derection = Host.Derection.CIRCLE
        bar.progress = 0/0
        assert(bar.progress == 0)
        -- An absent text shows nothing.
        number:SetString("42")
        number:SetString(nil)
        assert(number.text == "")
        number.text = "7"
        number.text = nil
        assert(number.text == "")
    )");
    EXPECT_EQ(bar->derection, Derection::CIRCLE);
    EXPECT_TRUE(number->TextObject().empty());
}

TEST_F(DisplaysTest, ProgressRunsEveryFrameAndWaitsForCreation) {
    GameObject* fill = AddElement("Fill", screen, {}, {0, 20});
    GameObject* holder = player.world().CreateGameObject("Bar");
    // Adding the component to an inactive object delays its creation. A progress set in that time
    // is stored, but the bar must not touch its target yet.
    holder->SetActive(false);
    auto* bar = holder->AddComponent<ProgressBar>();
    bar->SetTargetBar(fill);
    bar->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->sizeDelta.x, 0);  // not created yet: nothing drawn
    holder->SetActive(true);
    bar->ProgressTo(1, 0.5f);
    // The frames have to cover the half second of the animation. At the end the fill is as wide as
    // the default maxLangth of 100, since progress is 1.
    for (int frame = 0; frame < 40; ++frame) Step();
    EXPECT_FLOAT_EQ(fill->rectTransform()->sizeDelta.x, 100);
}

class OpacityTest : public DisplaysTest {
  protected:
    engine::SpriteRenderer* AddSprite(const std::string& name, GameObject* parent) {
        auto* renderer =
            player.world().CreateGameObject(name, parent)->AddComponent<engine::SpriteRenderer>();
        // The alpha of 0.6 differs from all values the groups set, and the colour channels differ
        // from each other. A test can so tell whether the alpha was replaced and whether the
        // colour was kept.
        renderer->SetColor({1, 0.5f, 0.25f, 0.6f});
        return renderer;
    }
    engine::MeshRenderer* AddMesh(const std::string& name, GameObject* parent, bool hasColor) {
        auto* renderer = player.world().CreateGameObject(name, parent)->AddComponent<engine::MeshRenderer>();
        engine::MaterialData data;
        // Without this entry the material has no "_Color" for a group to fade, which is the case
        // of a mesh that must be left out.
        if (hasColor) data.colors["_Color"] = {0.2f, 0.4f, 0.6f, 1};
        renderer->SetSharedMaterial(std::make_shared<engine::Material>("m", data));
        return renderer;
    }
    static float BlockAlpha(const engine::MeshRenderer& renderer) {
        // An alpha of -1 cannot come from a group, so it marks a renderer whose block holds no
        // "_Color".
        return renderer.propertyBlock().HasColor("_Color") ? renderer.propertyBlock().GetColor("_Color").a
                                                           : -1;
    }
};

TEST_F(OpacityTest, StartsAtZeroThenShowsAlphaAndRepaintsOnlyRealChanges) {
    GameObject* root = player.world().CreateGameObject("Group");
    root->SetActive(false);  // as a template builds it: children first, then creation
    auto* group = root->AddComponent<OpacityGroup_SP>();
    engine::SpriteRenderer* sprite = AddSprite("Sprite", root);
    engine::MeshRenderer* mesh = AddMesh("Mesh", root, true);
    engine::MeshRenderer* plain = AddMesh("Plain", root, false);
    // Activation creates the group, which collects the renderers below it and sets them to alpha 0
    // at once. The first frame then applies the group's own alpha of 1, so nothing shows before
    // that frame.
    root->SetActive(true);
    EXPECT_EQ(group->collectedCount(), 2u);  // the mesh without "_Color" is not collected
    EXPECT_FLOAT_EQ(sprite->color().a, 0);
    EXPECT_FLOAT_EQ(BlockAlpha(*mesh), 0);
    Step();
    EXPECT_FLOAT_EQ(sprite->color().a, 1);
    EXPECT_FLOAT_EQ(sprite->color().g, 0.5f);
    EXPECT_FLOAT_EQ(mesh->propertyBlock().GetColor("_Color").b, 0.6f);
    // The alpha goes into the renderer's property block. Writing it into the shared material would
    // fade each renderer that uses the same material.
    EXPECT_FLOAT_EQ(mesh->sharedMaterial()->GetColor("_Color").a, 1);
    EXPECT_FALSE(plain->HasPropertyBlock());

    // The alpha moves by only 0.0005 from the painted 1, which is too little to repaint, so the
    // sprite keeps 1. The next value is 0.002 away from 1 and is painted.
    group->alpha = 0.9995f;
    Step();
    EXPECT_FLOAT_EQ(sprite->color().a, 1);
    group->alpha = 0.998f;
    Step();
    EXPECT_FLOAT_EQ(sprite->color().a, 0.998f);
    // The sprite's colour is changed behind the group's back. The group compares only its own
    // alpha, so without RefreshChildren it would see no reason to paint again.
    sprite->SetColor({1, 1, 1, 0.3f});
    group->RefreshChildren();
    Step();
    EXPECT_FLOAT_EQ(sprite->color().a, 0.998f);  // re-applied though alpha did not change
}

// Each renderer belongs to the nearest group above it. If the outer group also collected the inner
// sprite, the two groups would write different alphas to it, and the order of their updates would
// decide the result.
TEST_F(OpacityTest, AnInnerGroupKeepsItsSubtreeAndAnIdleGroupChangesNothing) {
    GameObject* outer = player.world().CreateGameObject("Outer");
    GameObject* inner = player.world().CreateGameObject("Inner", outer);
    engine::SpriteRenderer* outerSprite = AddSprite("A", outer);
    engine::SpriteRenderer* innerSprite = AddSprite("B", inner);
    auto* innerGroup = inner->AddComponent<OpacityGroup_SP>();
    innerGroup->isInitedZero = false;
    innerGroup->alpha = 0.7f;
    auto* outerGroup = outer->AddComponent<OpacityGroup_SP>();
    outerGroup->isInitedZero = false;
    outerGroup->alpha = 0.2f;
    Step();
    EXPECT_FLOAT_EQ(outerSprite->color().a, 0.2f);
    EXPECT_FLOAT_EQ(innerSprite->color().a, 0.7f);  // absolute, not 0.2 x 0.7

    auto* idle = player.world().CreateGameObject("Idle")->AddComponent<OpacityGroup_SP>();
    // A group that is not interactable paints nothing. A refresh and a new alpha would each cause
    // a repaint in a working group, yet the sprite keeps the 0.6 it was made with.
    idle->interactable = false;
    engine::SpriteRenderer* untouched = AddSprite("C", idle->gameObject());
    idle->RefreshChildren();
    idle->alpha = 0.1f;
    Step();
    EXPECT_FLOAT_EQ(untouched->color().a, 0.6f);
}

TEST_F(DisplaysTest, GradientRunsFromBlackAtTheBottomToWhiteAtTheTop) {
    GameObject* panel = AddElement("Panel", screen, {}, {100, 100});
    auto* image = panel->AddComponent<engine::Image>();
    panel->AddComponent<GradientEffect>();
    engine::VertexHelper mesh;
    image->GenerateMesh(mesh);
    std::vector<engine::UIVertex> stream;
    mesh.GetUIVertexStream(stream);
    ASSERT_FALSE(stream.empty());
    for (const engine::UIVertex& vertex : stream) {
        // The panel's corners lie above and below its middle at y = 0, so the sign of y tells the
        // two ends of the gradient apart.
        const std::uint8_t expected = vertex.position.y > 0 ? 255 : 0;
        EXPECT_EQ(vertex.color, (engine::Color32{expected, expected, expected, 255}));
    }
    // The middle vertex comes last, so the lowest and highest y must be found before any vertex is
    // coloured. Half way up gives 255 x 0.5 = 127.5, which is cut down to 127.
    std::vector<engine::UIVertex> column = {{{0, 0, 0}, {}, {}}, {{0, 100, 0}, {}, {}}, {{0, 50, 0}, {}, {}}};
    panel->GetComponent<GradientEffect>()->ApplyGradient(column, 0, 3);
    EXPECT_EQ(column[2].color, (engine::Color32{127, 127, 127, 255}));
    // Both vertices share one y, so the height to divide by is zero and needs a case of its own.
    std::vector<engine::UIVertex> flat = {{{0, 5, 0}, {}, {}}, {{9, 5, 0}, {}, {}}};
    panel->GetComponent<GradientEffect>()->ApplyGradient(flat, 0, 2);
    EXPECT_EQ(flat[1].color, (engine::Color32{0, 0, 0, 255}));  // no height: the bottom colour

    panel->GetComponent<GradientEffect>()->SetEnabled(false);
    engine::VertexHelper untouched;
    // With the effect disabled the mesh keeps the image's own white, which shows that the gradient
    // is applied while the image generates its mesh.
    image->GenerateMesh(untouched);
    EXPECT_EQ(untouched.vertices().front().color, (engine::Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace zef
