/*
 * Checks how renderers settle their material, colour, texture and bounds, and in which order the
 * renderers of a world are drawn. Objects are made in the world of the fixture's player;
 * DrawnNames runs the collection of the draw order and turns it into object names, which the
 * ordering tests compare. Sorting layers are static state that outlives a test, so TearDown resets
 * them.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/loop/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/SortingGroup.h"

using namespace zef::engine;

namespace {

class RendererTest : public ::testing::Test {
  protected:
    void TearDown() override { SortingLayer::Reset(); }

    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return player.world().CreateGameObject(name, parent);
    }
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (Renderer* renderer : CollectDrawOrder(player.world())) names.push_back(renderer->name());
        return names;
    }

    Player player;
};

TEST_F(RendererTest, MaterialCopiesAreIndependentAndMadeOncePerRenderer) {
    auto shared =
        std::make_shared<Material>("rope", MaterialData{"Sprites/Default", {{"_Offset", 0.5f}}, {}, {}});
    auto copy = std::make_shared<Material>(*shared);
    copy->SetFloat("_Offset", 2);
    copy->SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_EQ(shared->GetFloat("_Offset"), 0.5f);
    EXPECT_FALSE(shared->HasProperty("_MainTex"));
    EXPECT_TRUE(copy->HasProperty("_MainTex"));
    EXPECT_EQ(copy->mainTextureOffset(), (Vector2{0.25f, 0}));

    auto* renderer = Make("rope")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    // The first material() copies the shared material and puts the copy in its place, so
    // sharedMaterial() gives the copy from then on. Changes through it no longer reach other users
    // of the original.
    const auto own = renderer->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(renderer->material(), own);  // made once
    EXPECT_EQ(renderer->sharedMaterial(), own);
    own->SetColor({1, 1, 1, 0.5f});
    EXPECT_FALSE(shared->properties().HasColor("_Color"));
    renderer->SetMaterial(shared);  // used as given: the next material() copies again
    EXPECT_NE(renderer->material(), shared);
}

TEST_F(RendererTest, DrawColourTakesTheBlockThenTheMaterialThenWhite) {
    auto* renderer = Make("shadow")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->drawColor(), Color::White());
    renderer->SetSharedMaterial(
        std::make_shared<Material>("m", MaterialData{"", {}, {{"_Color", {1, 0, 0, 1}}}, {}}));
    // The renderer's colour is multiplied in: (1, 0, 0, 1) times (1, 1, 1, 0.5) gives (1, 0, 0,
    // 0.5).
    renderer->SetColor({1, 1, 1, 0.5f});
    EXPECT_EQ(renderer->drawColor(), (Color{1, 0, 0, 0.5f}));
    MaterialPropertyBlock block;
    block.SetColor("_Color", {0, 1, 0, 1});
    // The block's colour replaces the material's instead of being multiplied with it. Green times
    // red would leave black, while the expected result is green at half alpha.
    renderer->SetPropertyBlock(block);
    EXPECT_EQ(renderer->drawColor(), (Color{0, 1, 0, 0.5f}));
    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), (Color{0, 1, 0, 1}));
    // The block belongs to the renderer; the shared material keeps its red.
    EXPECT_EQ(renderer->sharedMaterial()->color(), (Color{1, 0, 0, 1}));
}

TEST_F(RendererTest, SpriteBoundsUsePivotFlipAndTransform) {
    auto texture = std::make_shared<Texture2D>();
    // The expected bounds follow from 100 pixels to a unit: 200 by 100 pixels make 2 by 1 units. A
    // pivot at a quarter of the width leaves 0.5 units to its left and 1.5 to its right.
    auto sprite = std::make_shared<Sprite>("card", texture, Rect{0, 0, 200, 100}, Vector2{0.25f, 0.5f});
    GameObject* card = Make("card");
    card->transform().SetLocalPosition({10, 0, 2});
    card->transform().SetLocalScale({2, 2, 1});
    auto* renderer = card->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    EXPECT_EQ(renderer->localBounds().min(), (Vector3{-0.5f, -0.5f, 0}));
    // Scale first, then position: x runs from 10 + 2 * -0.5 = 9 to 10 + 2 * 1.5 = 13, and y from
    // -1 to 1.
    EXPECT_EQ(renderer->bounds().min(), (Vector3{9, -1, 2}));
    EXPECT_EQ(renderer->bounds().max(), (Vector3{13, 1, 2}));
    // The flip mirrors about the pivot, not the sprite's middle, so the x range -0.5 to 1.5
    // becomes -1.5 to 0.5.
    renderer->SetFlipX(true);
    EXPECT_EQ(renderer->localBounds().min(), (Vector3{-1.5f, -0.5f, 0}));
    EXPECT_EQ(renderer->drawTexture(), texture);
}

TEST_F(RendererTest, MeshRendererBoundsAreTheFilterMeshInWorldSpace) {
    GameObject* rope = Make("rope");
    rope->transform().SetLocalPosition({1, 2, 0});
    auto* renderer = rope->AddComponent<MeshRenderer>();
    // Without a filter there is no mesh, and the bounds sit at the object's position.
    EXPECT_EQ(renderer->bounds().center, (Vector3{1, 2, 0}));
    auto* filter = rope->AddComponent<MeshFilter>();
    const std::vector<Vector3> vertices{{0, 0, 0}, {2, 1, 0}};
    // No mesh was set, so mesh() supplies one of the filter's own. Its far corner (2, 1, 0) moved
    // by (1, 2, 0) gives (3, 3, 0).
    filter->mesh().SetVertices(vertices);
    EXPECT_EQ(renderer->bounds().max(), (Vector3{3, 3, 0}));
    // A shared mesh is copied before the filter changes it.
    auto shared = std::make_shared<Mesh>();
    filter->SetSharedMesh(shared);
    filter->mesh().SetVertices(vertices);
    EXPECT_EQ(shared->vertexCount(), 0u);
}

TEST_F(RendererTest, DrawOrderIsLayerThenOrderThenHierarchy) {
    // "Default" is not named here but still exists, and is drawn before the two layers that are.
    SortingLayer::SetLayers({"Background", "PlayCard"});
    auto add = [&](const char* name, const char* layer, int order, GameObject* parent = nullptr) {
        auto* renderer = Make(name, parent)->AddComponent<SpriteRenderer>();
        renderer->SetSortingLayerName(layer);
        renderer->SetSortingOrder(order);
        return renderer;
    };
    add("card", "PlayCard", 0);
    add("table", "Background", 5);
    add("early", "Default", 1);
    add("late", "Default", 1);
    add("low", "Default", -1);
    add("hidden", "Default", 0)->SetEnabled(false);
    // The layer outranks the order: "table" with 5 comes before "card" with 0, as Background lies
    // below PlayCard. "early" and "late" tie on layer and order, so their place in the hierarchy
    // decides. The disabled renderer is left out.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"low", "early", "late", "table", "card"}));
}

TEST_F(RendererTest, SortingGroupDrawsItsSubtreeAsOneItem) {
    GameObject* pile = Make("pile");
    auto* group = pile->AddComponent<SortingGroup>();
    group->SetSortingOrder(10);
    auto* top = Make("top", pile)->AddComponent<SpriteRenderer>();
    top->SetSortingOrder(100);  // counts inside the group only
    Make("bottom", pile)->AddComponent<SpriteRenderer>();
    Make("between")->AddComponent<SpriteRenderer>()->SetSortingOrder(50);
    Make("under")->AddComponent<SpriteRenderer>()->SetSortingOrder(5);
    // Outside the group the orders compared are 5, 10 and 50, where 10 stands for the whole pile.
    // Inside it, "bottom" with 0 comes before "top" with 100.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"under", "bottom", "top", "between"}));
    group->SetEnabled(false);
    // With the group off, each renderer counts by its own order: 0, 5, 50, 100.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"bottom", "under", "between", "top"}));
    // New layers join at the end in the order they are first met.
    group->SetEnabled(true);
    group->SetSortingLayerName("Overlay");
    EXPECT_EQ(DrawnNames().back(), "top");
    EXPECT_EQ(SortingLayer::Layers().back(), "Overlay");
}

TEST_F(RendererTest, CameraRendersIntoATextureOfAValidSize) {
    auto* camera = Make("camera")->AddComponent<Camera>();
    auto texture = std::make_shared<RenderTexture>(64, 32);
    camera->SetTargetTexture(texture);
    // Four entries a pixel: 64 * 32 * 4 = 8192.
    EXPECT_EQ(camera->targetTexture()->pixels.size(), 64u * 32u * 4u);
    EXPECT_THROW(RenderTexture(0, 32), std::invalid_argument);
}

}  // namespace
