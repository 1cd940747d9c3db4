#include "window/FrameRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/AssetKinds.h"
#include "engine/gui/Gui.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "fx/RopeBridge.h"
#include "ui/AniButton.h"
#include "ui/GradientEffect.h"
#include "ui/OpacityGroup_SP.h"
#include "ui/ProgressBar.h"

namespace zef::window {
namespace {

using engine::Color;
using engine::GameObject;

constexpr int kSize = 100;

struct Rgba {
    int r, g, b, a;
};

// A 100 x 100 screen with a root canvas; the pictures start black.
class FrameRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player.SetScreenSize(kSize, kSize);
        canvas = player.world().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    engine::Image* AddImage(const std::string& name, GameObject* parent, engine::Vector2 size, Color color) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        object->AddRectTransform().sizeDelta = size;
        auto* image = object->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    // A 200 x 200 white sprite: 2 world units, 20 pixels on this screen without a camera.
    engine::SpriteRenderer* AddSprite(const std::string& name, GameObject* parent, engine::Vector3 at) {
        static const auto texture = [] {
            auto white = std::make_shared<engine::Texture2D>();
            white->width = white->height = 200;
            white->pixels.assign(200 * 200 * 4, 255);
            return white;
        }();
        GameObject* object = player.world().CreateGameObject(name, parent);
        object->transform().SetLocalPosition(at);
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(std::make_shared<engine::Sprite>(name, texture, engine::Rect{0, 0, 200, 200}, engine::Vector2{0.5f, 0.5f}));
        return renderer;
    }

    // Picture rows run from the top; canvas y from the bottom.
    Rgba PixelAt(int x, int yFromTop) {
        const std::uint8_t* p = picture.At(x, yFromTop);
        return {p[0], p[1], p[2], p[3]};
    }

    void Draw() {
        player.Step(1.0 / 60);
        renderer.Draw(player.world());
        picture = renderer.Read();
    }

    engine::Player player;
    GameObject* canvas = nullptr;
    FrameRenderer renderer{kSize, kSize};
    Picture picture;
};

void ExpectColor(Rgba actual, Rgba expected, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.r, expected.r, 2);
    EXPECT_NEAR(actual.g, expected.g, 2);
    EXPECT_NEAR(actual.b, expected.b, 2);
}

TEST_F(FrameRendererTest, DrawOrderFollowsTheHierarchy) {
    engine::Image* parent = AddImage("Parent", canvas, {60, 60}, {1, 0, 0, 1});
    AddImage("Child", parent->gameObject(), {20, 20}, {0, 1, 0, 1});
    engine::Image* later = AddImage("Later", canvas, {10, 10}, {0, 0, 1, 1});
    later->gameObject()->rectTransform()->anchoredPosition = {20, 0};
    Draw();
    ExpectColor(PixelAt(50, 50), {0, 255, 0, 255}, "the child over its parent");
    ExpectColor(PixelAt(30, 50), {255, 0, 0, 255}, "the parent outside its child");
    ExpectColor(PixelAt(70, 50), {0, 0, 255, 255}, "a later sibling over the earlier one's subtree");
    ExpectColor(PixelAt(5, 5), {0, 0, 0, 255}, "nothing outside");
}

// Plain rectangles are filled straight into the picture: one reaching past the corner is cut
// at the edges (the sanitizers see any write outside), a fractional one covers whole pixels.
TEST_F(FrameRendererTest, PlainRectanglesAreCutAtTheEdgesAndToWholePixels) {
    AddImage("Past", canvas, {60, 60}, {1, 0, 0, 1})->gameObject()->rectTransform()->anchoredPosition = {-50, 50};
    AddImage("Fraction", canvas, {10.5f, 10}, {0, 1, 0, 1})->gameObject()->rectTransform()->anchoredPosition = {30.25f, -30};
    Draw();
    ExpectColor(PixelAt(0, 0), {255, 0, 0, 255}, "the corner inside the screen");
    ExpectColor(PixelAt(29, 29), {255, 0, 0, 255}, "the last pixel of its quarter on the screen");
    ExpectColor(PixelAt(30, 30), {0, 0, 0, 255}, "outside it");
    ExpectColor(PixelAt(75, 80), {0, 255, 0, 255}, "the fractional rectangle's first whole pixel");
    ExpectColor(PixelAt(86, 80), {0, 0, 0, 255}, "past its width");
}

TEST_F(FrameRendererTest, ThePictureStartsFromTheCamerasBackground) {
    auto* camera = player.world().CreateGameObject("Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = {0, 0, 1, 0};
    AddImage("Card", canvas, {20, 20}, {1, 1, 1, 1});
    Draw();
    ExpectColor(PixelAt(5, 5), {0, 0, 255, 255}, "the background");
    EXPECT_EQ(PixelAt(5, 5).a, 255) << "the picture is opaque";
    ExpectColor(PixelAt(50, 50), {255, 255, 255, 255}, "the canvas over it");
}

// The clear waits for the first drawing and is left out when that covers the whole picture:
// the next picture from the same renderer must still start from the background, whatever
// it draws first (a translucent image, nothing at all).
TEST_F(FrameRendererTest, EveryPictureStartsFromTheBackgroundAgain) {
    engine::Image* cover = AddImage("Cover", canvas, {kSize, kSize}, {1, 0, 0, 1});
    Draw();
    ExpectColor(PixelAt(5, 5), {255, 0, 0, 255}, "the cover");

    cover->gameObject()->SetActive(false);
    AddImage("Glass", canvas, {20, 20}, {1, 1, 1, 0.5f});
    Draw();
    ExpectColor(PixelAt(5, 5), {0, 0, 0, 255}, "the background where nothing is drawn");
    ExpectColor(PixelAt(50, 50), {128, 128, 128, 255}, "the translucent image over the background");

    canvas->SetActive(false);
    Draw();
    ExpectColor(PixelAt(50, 50), {0, 0, 0, 255}, "a picture with nothing drawn");
}

// The event system lays the canvas out when a frame's pointer input arrives; what the
// scripts move after that (a dragged card following the pointer) must be drawn where it is.
TEST_F(FrameRendererTest, AnElementMovedAfterTheFramesLayoutIsDrawnWhereItIsNow) {
    engine::Image* image = AddImage("Card", canvas, {20, 20}, {1, 1, 1, 1});
    player.Step(1.0 / 60);
    canvas->GetComponent<engine::Canvas>()->Rebuild();
    image->gameObject()->rectTransform()->anchoredPosition = {30, 0};
    renderer.Draw(player.world());
    picture = renderer.Read();
    ExpectColor(PixelAt(80, 50), {255, 255, 255, 255}, "where it is now");
    ExpectColor(PixelAt(50, 50), {0, 0, 0, 255}, "where it was laid out");
}

TEST_F(FrameRendererTest, HalfFilledImageDrawsItsFirstHalf) {
    engine::Image* bar = AddImage("Bar", canvas, {80, 20}, {1, 1, 1, 1});
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    Draw();
    ExpectColor(PixelAt(15, 50), {255, 255, 255, 255}, "left quarter");
    ExpectColor(PixelAt(48, 50), {255, 255, 255, 255}, "just left of the middle");
    ExpectColor(PixelAt(52, 50), {0, 0, 0, 255}, "just right of the middle");
    ExpectColor(PixelAt(85, 50), {0, 0, 0, 255}, "right quarter");
}

// Every fill method against a reference rasteriser: each case says, in the image's unit
// square (y up), which points the fill covers. A pixel whose neighbours all agree with it
// must be lit exactly when its centre is covered; pixels on a boundary may go either way.
TEST_F(FrameRendererTest, FilledImagesShowWhatTheirFillMethodCovers) {
    using Method = engine::Image::FillMethod;
    struct Case {
        const char* name;
        Method method;
        int origin;
        bool clockwise;
        float amount;
        bool (*covers)(float u, float v);
    };
    const Case cases[] = {
        {"horizontal from the left", Method::Horizontal, 0, true, 0.3f, [](float u, float) { return u < 0.3f; }},
        {"horizontal from the right", Method::Horizontal, 1, true, 0.3f, [](float u, float) { return u > 0.7f; }},
        {"vertical from the bottom", Method::Vertical, 0, true, 0.3f, [](float, float v) { return v < 0.3f; }},
        {"vertical from the top", Method::Vertical, 1, true, 0.3f, [](float, float v) { return v > 0.7f; }},
        {"circle from the top, clockwise", Method::Radial360, 2, true, 0.25f,
         [](float u, float v) { return u > 0.5f && v > 0.5f; }},
        {"circle from the top, counter-clockwise", Method::Radial360, 2, false, 0.25f,
         [](float u, float v) { return u < 0.5f && v > 0.5f; }},
        {"circle from the bottom, clockwise", Method::Radial360, 0, true, 0.25f,
         [](float u, float v) { return u < 0.5f && v < 0.5f; }},
        {"an eighth from the bottom", Method::Radial360, 0, true, 0.125f,
         [](float u, float v) { return u < 0.5f && 0.5f - v > 0.5f - u; }},
        {"three quarters from the right", Method::Radial360, 1, true, 0.75f,
         [](float u, float v) { return !(u > 0.5f && v > 0.5f); }},
        {"half circle about the bottom edge", Method::Radial180, 0, true, 0.5f, [](float u, float) { return u < 0.5f; }},
        {"half circle about the left edge", Method::Radial180, 1, true, 0.5f, [](float, float v) { return v > 0.5f; }},
        {"corner bottom-left, clockwise", Method::Radial90, 0, true, 0.5f, [](float u, float v) { return v > u; }},
        {"corner bottom-left, counter-clockwise", Method::Radial90, 0, false, 0.5f, [](float u, float v) { return v < u; }},
        {"corner top-right, clockwise", Method::Radial90, 2, true, 0.5f, [](float u, float v) { return v < u; }},
        {"full circle", Method::Radial360, 0, true, 1.0f, [](float, float) { return true; }},
        {"empty circle", Method::Radial360, 0, true, 0.0f, [](float, float) { return false; }},
    };
    engine::Image* image = AddImage("Fill", canvas, {80, 80}, {1, 1, 1, 1});
    image->type = engine::Image::Type::Filled;
    // The image covers pixels 10..89 each way; u and v of a pixel centre, v counted upwards.
    const auto covered = [](const Case& c, int x, int y) {
        return c.covers((static_cast<float>(x) + 0.5f - 10) / 80, (90 - (static_cast<float>(y) + 0.5f)) / 80);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        Draw();
        int wrong = 0, lit = 0;
        for (int y = 10; y < 90; ++y) {
            for (int x = 10; x < 90; ++x) {
                const bool expected = covered(c, x, y);
                bool onBoundary = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) onBoundary |= covered(c, x + dx, y + dy) != expected;
                const bool isLit = PixelAt(x, y).r > 127;
                lit += isLit ? 1 : 0;
                if (!onBoundary && isLit != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << lit << " pixels lit";
    }
}

// A round progress bar sets its image's fill amount; at 0.25 the picture shows a quarter.
TEST_F(FrameRendererTest, RoundProgressBarAtAQuarterShowsAQuarter) {
    engine::Image* image = AddImage("Ring", canvas, {80, 80}, {1, 1, 1, 1});
    image->type = engine::Image::Type::Filled;
    auto* bar = canvas->AddComponent<ProgressBar>();
    bar->derection = Derection::CIRCLE;
    bar->SetTargetBar(image->gameObject());
    bar->SetProgress(0.25f);
    Draw();
    int lit = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 90; ++x) lit += PixelAt(x, y).r > 127 ? 1 : 0;
    EXPECT_NEAR(lit, 40 * 40, 80) << "a quarter of the 80 x 80 image";
    ExpectColor(PixelAt(30, 70), {255, 255, 255, 255}, "the quarter from six to nine o'clock");
    ExpectColor(PixelAt(70, 70), {0, 0, 0, 255}, "the quarter after it");
    ExpectColor(PixelAt(30, 30), {0, 0, 0, 255}, "the upper left quarter");
}

// A control that is not interactable shows Disabled, whether a script turns it off while it
// is shown or it is enabled already off, for plain buttons and AniButtons, by tint or sprite.
TEST_F(FrameRendererTest, ControlsThatAreNotInteractableLookDisabled) {
    const auto red = std::make_shared<engine::Texture2D>();
    red->width = red->height = 1;
    red->pixels = {255, 0, 0, 255};
    const auto disabledSprite = std::make_shared<engine::Sprite>("off", red, engine::Rect{0, 0, 1, 1}, engine::Vector2{0.5f, 0.5f});
    struct Case {
        const char* name;
        engine::Selectable* (*add)(GameObject&);
        bool offBeforeEnabled;
        Rgba shown;  // over black: the default disabled tint is 78% grey at half alpha
    };
    const auto plain = [](GameObject& object) -> engine::Selectable* { return object.AddComponent<engine::Button>(); };
    const auto animated = [](GameObject& object) -> engine::Selectable* { return object.AddComponent<AniButton>(); };
    const Case cases[] = {
        {"a button turned off by a script", plain, false, {100, 100, 100, 255}},
        {"a button enabled while off", plain, true, {100, 100, 100, 255}},
        {"an AniButton turned off by a script", animated, false, {100, 100, 100, 255}},
        {"an AniButton enabled while off", animated, true, {100, 100, 100, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image* image = AddImage(c.name, canvas, {40, 40}, {1, 1, 1, 1});
        GameObject* object = image->gameObject();
        if (c.offBeforeEnabled) object->SetActive(false);
        engine::Selectable* control = c.add(*object);
        Draw();
        control->SetInteractable(false);
        object->SetActive(true);
        Draw();
        EXPECT_EQ(control->currentSelectionState(), engine::Selectable::SelectionState::Disabled);
        ExpectColor(PixelAt(50, 50), c.shown, "disabled");
        control->SetInteractable(true);
        Draw();
        ExpectColor(PixelAt(50, 50), {255, 255, 255, 255}, "interactable again");
        control->transition = engine::Selectable::Transition::SpriteSwap;
        control->spriteState.disabledSprite = disabledSprite;
        control->SetInteractable(false);
        Draw();
        ExpectColor(PixelAt(50, 50), {255, 0, 0, 255}, "the disabled sprite swapped in");
        player.world().Destroy(object);
    }
}

TEST_F(FrameRendererTest, ImageAlphaBlendsOverWhatIsBelow) {
    AddImage("Half", canvas, {40, 40}, {1, 1, 1, 0.5f});
    Draw();
    ExpectColor(PixelAt(50, 50), {128, 128, 128, 255}, "half white over black");
}

TEST_F(FrameRendererTest, CanvasGroupsFadeImagesAndTextAlike) {
    engine::Image* screen = AddImage("Screen", canvas, {100, 100}, {1, 1, 1, 1});
    screen->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    GameObject* object = player.world().CreateGameObject("Label", screen->gameObject());
    object->AddRectTransform().sizeDelta = {60, 40};
    auto* label = object->AddComponent<engine::TextLabel>();
    label->fontSize = 40;
    label->color = {1, 0, 0, 1};
    label->SetText("###");
    Draw();
    ExpectColor(PixelAt(5, 5), {128, 128, 128, 255}, "the white image at half alpha over black");
    int brightest = 0;  // a glyph's red over the faded image: never its full opaque red
    for (int x = 20; x < 80; ++x) brightest = std::max(brightest, PixelAt(x, 50).r - PixelAt(x, 50).g);
    EXPECT_GT(brightest, 40);
    EXPECT_LT(brightest, 140);
}

TEST_F(FrameRendererTest, GradientRunsFromBottomToTop) {
    engine::Image* image = AddImage("Sky", canvas, {40, 80}, {1, 1, 1, 1});
    auto* gradient = image->gameObject()->AddComponent<GradientEffect>();
    gradient->topColor = {0, 0, 255, 255};
    gradient->bottomColor = {255, 0, 0, 255};
    Draw();
    const Rgba top = PixelAt(50, 12), bottom = PixelAt(50, 88), middle = PixelAt(50, 50);
    EXPECT_GT(top.b, 220);
    EXPECT_LT(top.r, 35);
    EXPECT_GT(bottom.r, 220);
    EXPECT_LT(bottom.b, 35);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
}

// The group's alpha replaces each nested renderer's alpha: the grandchild, drawn over black
// where nothing else is, shows 0.5 of its colour, not 0.5 * 0.5.
TEST_F(FrameRendererTest, NestedOpacityGroupAlphaIsAppliedOnce) {
    GameObject* group = player.world().CreateGameObject("Group");
    auto* opacity = group->AddComponent<OpacityGroup_SP>();
    opacity->isInitedZero = false;
    opacity->alpha = 0.5f;
    engine::SpriteRenderer* child = AddSprite("Child", group, {-2, 0, 0});
    AddSprite("Grandchild", child->gameObject(), {4, 0, 0});
    opacity->RefreshChildren();
    Draw();
    ExpectColor(PixelAt(30, 50), {128, 128, 128, 255}, "the child");
    ExpectColor(PixelAt(70, 50), {128, 128, 128, 255}, "the grandchild");
}

// A picture of one colour draws as that colour under its tint; any other stays a picture.
TEST_F(FrameRendererTest, PicturesOfOneColourAndOfTwo) {
    const auto sprite = [&](const char* name, std::vector<std::uint8_t> pixels, int width, engine::Vector3 at) {
        auto texture = std::make_shared<engine::Texture2D>();
        texture->width = width;
        texture->height = 1;
        texture->pixels = std::move(pixels);
        GameObject* object = player.world().CreateGameObject(name);
        object->transform().SetLocalPosition(at);
        object->transform().SetLocalScale({200 / static_cast<float>(width), 200, 1});  // 2 by 2 world units: 20 pixels
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(std::make_shared<engine::Sprite>(name, texture, engine::Rect{0, 0, static_cast<float>(width), 1},
                                                             engine::Vector2{0.5f, 0.5f}));
        return renderer;
    };
    sprite("Grey", {128, 128, 128, 255}, 1, {-2, 0, 0})->SetColor({1, 0, 0, 1});
    std::vector<std::uint8_t> halves;  // four red pixels, then four blue ones
    for (int x = 0; x < 8; ++x) {
        const auto red = static_cast<std::uint8_t>(x < 4 ? 255 : 0);
        halves.insert(halves.end(), {red, 0, static_cast<std::uint8_t>(255 - red), 255});
    }
    sprite("RedBlue", halves, 8, {2, 0, 0});
    Draw();
    ExpectColor(PixelAt(30, 50), {128, 0, 0, 255}, "grey under a red tint");
    ExpectColor(PixelAt(62, 50), {255, 0, 0, 255}, "the red half of the other");
    ExpectColor(PixelAt(78, 50), {0, 0, 255, 255}, "its blue half");
}

TEST_F(FrameRendererTest, MeshTrianglesCarryTheirVertexColours) {
    GameObject* object = player.world().CreateGameObject("Ribbon");
    auto& mesh = object->AddComponent<engine::MeshFilter>()->mesh();
    const engine::Vector3 corners[] = {{-4, -4, 0}, {0, 4, 0}, {4, -4, 0}};
    const Color colors[] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    const std::int32_t triangle[] = {0, 1, 2};
    mesh.SetVertices(corners);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangle);
    object->AddComponent<engine::MeshRenderer>();
    Draw();
    ExpectColor(PixelAt(50, 60), {0, 255, 0, 255}, "inside the triangle");
    ExpectColor(PixelAt(10, 15), {0, 0, 0, 255}, "outside it");
}

TEST_F(FrameRendererTest, TextIsDrawnInsideTheLabelsRectangle) {
    GameObject* object = player.world().CreateGameObject("Label", canvas);
    object->AddRectTransform().sizeDelta = {60, 50};
    auto* label = object->AddComponent<engine::TextLabel>();
    label->fontSize = 20;
    label->SetText("WMW\nHXH");
    Draw();
    int lit = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (PixelAt(x, y).r < 64) continue;
            ++lit;
            EXPECT_TRUE(x >= 20 && x < 80 && y >= 25 && y < 75) << "lit pixel at " << x << "," << y;
        }
    }
    EXPECT_GT(lit, 50);
}

// A textured rope's texture repeats once per world unit, so its coordinates run to its
// length: a rope of 4 units is lit along its whole length as one of 0.9 is, and a clamped
// texture shows its edge past the first unit instead of repeating.
TEST_F(FrameRendererTest, TexturedRopesLongerThanOneUnitAreLitAlongTheirLength) {
    // Red, then green: two colours, so no one-colour shortcut. SDL maps a triangle's 0…1 onto
    // the texels' first to last, so green shows from a little past the middle.
    const auto stripes = std::make_shared<engine::Texture2D>();
    stripes->width = 16;
    stripes->height = 1;
    for (int x = 0; x < 16; ++x) stripes->pixels.insert(stripes->pixels.end(), {x < 8 ? std::uint8_t{255} : std::uint8_t{0}, x < 8 ? std::uint8_t{0} : std::uint8_t{255}, 0, 255});
    struct Case {
        const char* name;
        float length;
        engine::TextureWrapMode mode;
        int greenColumns;  // of each unit's green part: 10 pixels a unit
    };
    const Case cases[] = {
        {"0.9 units", 0.9f, engine::TextureWrapMode::Repeat, 4},
        {"4 units", 4, engine::TextureWrapMode::Repeat, 4 * 5 - 1},
        {"4 units, clamped", 4, engine::TextureWrapMode::Clamp, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stripes->wrapMode = c.mode;
        GameObject* start = player.world().CreateGameObject("start");
        GameObject* end = player.world().CreateGameObject("end");
        start->transform().SetPosition({-c.length / 2, 0, 0});
        end->transform().SetPosition({c.length / 2, 0, 0});
        GameObject* owner = player.world().CreateGameObject("rope");
        owner->AddComponent<engine::MeshFilter>();
        owner->AddComponent<engine::MeshRenderer>();
        auto* rope = owner->AddComponent<RopeBridge>();
        rope->mat = std::make_shared<engine::Material>();
        rope->ropeSprite = std::make_shared<engine::Sprite>("stripes", stripes, engine::Rect{0, 0, 16, 1}, engine::Vector2{0.5f, 0.5f});
        rope->lineWidth = 0.6f;
        rope->damping = 0;  // the points stay where they were laid: a straight rope on y = 0
        rope->segmentLength = 2;
        rope->init(&start->transform(), &end->transform());
        Draw();
        // 10 pixels per unit without a camera; the rope runs along the middle row.
        const int first = static_cast<int>(std::ceil(50 - c.length * 5)), last = static_cast<int>(std::floor(50 + c.length * 5));
        int lit = 0, green = 0;
        for (int x = first; x < last; ++x) {
            const Rgba pixel = PixelAt(x, 50);
            lit += pixel.r > 127 || pixel.g > 127 ? 1 : 0;
            green += pixel.g > 127 ? 1 : 0;
        }
        EXPECT_EQ(lit, last - first) << "every column of the rope is lit";
        EXPECT_NEAR(green, c.greenColumns, 3);
        for (GameObject* object : {start, end, owner}) player.world().Destroy(object);
    }
}

// AniButton2 shows its press through its animator's triggers: the "Pressed" state's clip
// shrinks the button, the "Selected" one brings it back, and the picture shows both.
TEST_F(FrameRendererTest, AnAnimatedButtonVisiblyPressesAndComesBack) {
    player.world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Image* image = AddImage("Hold", canvas, {40, 40}, {1, 1, 1, 1});
    GameObject* object = image->gameObject();
    object->AddComponent<AniButton2>();
    auto controller = std::make_shared<engine::AnimatorController>();
    const auto scaleClip = [](const char* name, float from, float to) {
        const std::string keys = "[[0, " + std::to_string(from) + "], [0.1, " + std::to_string(to) + "]]";
        return engine::AnimationClip::FromJson(name, R"({"curves": [{"property": "scale.x", "keys": )" + keys +
                                                         R"(}, {"property": "scale.y", "keys": )" + keys + "}]}");
    };
    controller->AddState("Normal", scaleClip("idle", 1, 1));
    controller->AddState("Pressed", scaleClip("press", 1, 0.8f));
    controller->AddState("Selected", scaleClip("release", 0.8f, 1));
    controller->AddTransition("", "Pressed", "Pressed");
    controller->AddTransition("", "Selected", "Selected");
    object->AddComponent<engine::Animator>()->SetController(controller);
    const auto litPixels = [&] {
        int lit = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) lit += PixelAt(x, y).r > 127 ? 1 : 0;
        return lit;
    };
    const auto drawFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) Draw();
    };
    drawFrames(2);
    EXPECT_EQ(litPixels(), 40 * 40) << "idle";
    player.input().PushPointer({engine::PointerInput::Kind::Down, {50, 50}, 0});
    drawFrames(12);
    EXPECT_EQ(litPixels(), 32 * 32) << "pressed: scaled to 0.8";
    player.input().PushPointer({engine::PointerInput::Kind::Up, {50, 50}, 0});
    drawFrames(12);
    EXPECT_EQ(litPixels(), 40 * 40) << "released";
}

// Glyph edges and translucent images blend over the opaque background: every pixel stays
// opaque (SDL's blending alone leaves 254 under small glyphs' edges).
TEST_F(FrameRendererTest, ThePictureIsOpaqueUnderTextAndTranslucentImages) {
    AddImage("Glass", canvas, {60, 20}, {1, 0, 0, 0.3f});
    GameObject* object = player.world().CreateGameObject("Label", canvas);
    object->AddRectTransform().sizeDelta = {90, 40};
    auto* label = object->AddComponent<engine::TextLabel>();
    label->fontSize = 11;
    label->SetText("small glyphs 0123456789");
    Draw();
    int translucent = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) translucent += PixelAt(x, y).a != 255 ? 1 : 0;
    EXPECT_EQ(translucent, 0);
}

// A label drawn on every GUI pass, as a debug overlay draws one.
class GuiLabel : public engine::Behaviour {
  public:
    engine::Rect rect;
    engine::GuiStyle style;
    void OnGUI() override { engine::Gui::Label(rect, "FPS 60", &style); }
};

TEST_F(FrameRendererTest, UnclippedGuiTextRunsFromItsCornerPastAnEmptyRectangle) {
    // The frame-rate label's rectangle: its corner at (62, 0) and a negative width and height.
    auto* label = player.world().CreateGameObject("Overlay")->AddComponent<GuiLabel>();
    label->rect = {62, 0, 100 - 62, 100 - 120};
    label->style.hasBackground = false;
    label->style.textColor = {1, 0.5f, 0, 1};
    label->style.clipping = false;
    Draw();
    int lit = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (PixelAt(x, y).r < 128) continue;
            ++lit;
            EXPECT_TRUE(x >= 62 && y < 25) << "lit pixel at " << x << "," << y;
        }
    }
    EXPECT_GT(lit, 20);
    label->style.clipping = true;  // the same rectangle clips everything away
    Draw();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) ASSERT_LT(PixelAt(x, y).r, 128) << x << "," << y;
    }
}

// A debug window with a button: both drawn where the layout puts them, the window's plate
// around the button, and a click on the picture's button makes it return true.
class GuiWindowPanel : public engine::Behaviour {
  public:
    bool pressed = false;
    void OnGUI() override {
        engine::GuiLayout::Window(1, {10, 10, 80, 60}, [this](int) { pressed = engine::GuiLayout::Button("Go"); }, "W");
    }
};

TEST_F(FrameRendererTest, DebugWindowsAreDrawnAroundTheirContentsAndAnswerClicks) {
    engine::Gui::Reset();
    auto* panel = canvas->AddComponent<GuiWindowPanel>();
    Draw();
    // The button sits inside the window below its title: x 16..84, y 30..50 from the top.
    const Rgba window = PixelAt(50, 62), button = PixelAt(50, 40), outside = PixelAt(50, 80);
    EXPECT_EQ(outside.r, 0) << "nothing drawn outside the window";
    EXPECT_GT(window.r, 10) << "the window's plate";
    EXPECT_GT(button.r, window.r) << "the button's plate over it";
    EXPECT_EQ(PixelAt(12, 40).r, window.r) << "the window's margin left of the button";
    int text = 0;
    for (int x = 16; x < 84; ++x) text += PixelAt(x, 40).r > 150 ? 1 : 0;
    EXPECT_GT(text, 0) << "the button's text";
    player.input().PushPointer({engine::PointerInput::Kind::Down, {50, kSize - 40.0f}, 0});
    player.input().PushPointer({engine::PointerInput::Kind::Up, {50, kSize - 40.0f}, 0});
    Draw();
    EXPECT_TRUE(panel->pressed);
}

}  // namespace
}  // namespace zef::window
