/*
 * Checks how asset files become objects: that the kinds are read from their files, that a template
 * keeps its tree, transform and field order, that a broken file is reported by name and place, and
 * that asynchronous loads finish on a pump. Each test writes small files into a temporary folder,
 * which the fixture makes the root of Resources, then asks for them by name without a suffix. The
 * root is shared static state, so it is set before and cleared after each test. Direct loads throw
 * on broken content; asynchronous ones keep the message in the request.
 */
#include <gtest/gtest.h>

#include "AssetTestKit.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneObjectTemplate.h"

namespace zef::engine::test {
namespace {

class AssetKindsTest : public ::testing::Test {
  protected:
    void SetUp() override { Resources::SetRoot(dir.path()); }
    void TearDown() override { Resources::SetRoot({}); }
    zef::test::TempDir dir;
};

TEST_F(AssetKindsTest, EveryKindLoadsFromItsFile) {
    dir.Write("cards/atlas.png", PngBytes());
    // The texture is given as an asset name relative to the root, not as a file name. On the 3x2
    // picture, king reaches x 2 + 1 = 3 and y 0 + 2 = 2, exactly the far edges, which still counts
    // as inside.
    dir.Write("cards/atlas.atlas.json",
              R"({"texture":"cards/atlas","sprites":[{"name":"ace","rect":[0,0,2,1]},
                  {"name":"king","rect":[2,0,1,2],"pivot":[0,1]}]})");
    dir.Write("cards/back.sprite.json", R"({"texture":"cards/atlas","rect":[1,1,2,1]})");
    dir.Write("fx/glow.shader", "shader source");
    dir.Write("sfx/deal.ogg", "OggS");
    dir.Write("fx/quad.mesh.json", R"({"vertices":[[0,0,0],[1,0,0],[1,1,0]],"uv":[[0,0],[1,0],[1,1]],
                                       "triangles":[0,1,2]})");
    dir.Write("fx/glow.material.json", R"({"shader":"fx/glow","floats":{"_Alpha":0.5},
                                           "colors":{"_Color":[1,0,0,1]},"textures":{"_MainTex":"cards/atlas"}})");
    dir.Write("scenes/table.scene.json", R"({"objects":[{"name":"Table"},{"name":"Deck","active":false}]})");

    const auto atlas = Resources::Load<SpriteAtlas>("cards/atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->spriteCount(), 2u);
    EXPECT_EQ(atlas->GetSprite("king")->rect(), (Rect{2, 0, 1, 2}));
    EXPECT_EQ(atlas->GetSprite("king")->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(atlas->GetSprite("ace")->texture()->width, 3);
    EXPECT_EQ(atlas->GetSprite("queen"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("cards/back")->rect(), (Rect{1, 1, 2, 1}));
    EXPECT_EQ(Resources::Load<Texture2D>("cards/atlas")->pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(Resources::Load<Shader>("fx/glow")->source(), "shader source");
    EXPECT_EQ(Resources::Load<AudioClip>("sfx/deal")->format(), "ogg");
    EXPECT_EQ(Resources::Load<Mesh>("fx/quad")->triangles(), (std::vector<std::int32_t>{0, 1, 2}));
    const auto material = Resources::Load<Material>("fx/glow");
    EXPECT_EQ(material->shader(), "fx/glow");
    EXPECT_EQ(material->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(material->color(), (Color{1, 0, 0, 1}));
    const auto scene = Resources::Load<SceneAsset>("scenes/table");
    ASSERT_EQ(scene->objects().size(), 2u);
    EXPECT_FALSE(scene->objects()[1].active);
    // Any kind: the first kind in order whose file exists.
    EXPECT_EQ(Resources::Load("fx/glow")->type(), typeid(Shader));
    // cards/atlas.png and cards/atlas.atlas.json share this name, and the picture wins; a caller
    // who wants the atlas has to ask for its kind.
    EXPECT_EQ(Resources::Load("cards/atlas")->type(), typeid(Texture2D));
}

TEST_F(AssetKindsTest, TemplateReadsTreeTransformAndFieldsInOrder) {
    dir.Write("ui/panel.template.json", R"({
        "name": "Panel", "active": false,
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "components": [{"type": "LuaBehaviour",
                        "fields": {"LuaFilePath": "ui/panel", "Count": 3, "Ratio": 0.5, "On": true,
                                   "Injections": ["a", 1], "Nothing": null}}],
        "children": [{"name": "Button", "children": [{"name": "Label"}]}]})");
    const auto panel = Resources::Load<SceneObjectTemplate>("ui/panel");
    ASSERT_NE(panel, nullptr);
    const TemplateNode& root = panel->root();
    EXPECT_EQ(root.name, "Panel");
    EXPECT_FALSE(root.active);
    EXPECT_EQ(root.position, (Vector3{1, 2, 3}));
    // The file gives the rotation in degrees and the node holds a quaternion: a turn of 90 about y
    // has y = sin(45 degrees) = 0.7071.
    EXPECT_NEAR(root.rotation.y, 0.7071f, 1e-4);
    EXPECT_EQ(root.scale, (Vector3{2, 2, 2}));
    ASSERT_EQ(root.components.size(), 1u);
    const auto& fields = root.components[0].fields;
    std::vector<std::string> names;
    for (const auto& [name, value] : fields) names.push_back(name);
    // Fields keep the order of the file; sorted by name, Count would come before LuaFilePath.
    EXPECT_EQ(names,
              (std::vector<std::string>{"LuaFilePath", "Count", "Ratio", "On", "Injections", "Nothing"}));
    // A whole number stays an integer: 3 must compare equal to an int64 value, not to 3.0.
    EXPECT_EQ(fields[1].second, TemplateValue{std::int64_t{3}});
    EXPECT_EQ(fields[4].second, (TemplateValue{TemplateValue::List{TemplateValue{std::string("a")},
                                                                   TemplateValue{std::int64_t{1}}}}));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "Label");
    // Button leaves out "active", and a node counts as active unless the file says otherwise.
    EXPECT_TRUE(root.children[0].active);
}

TEST_F(AssetKindsTest, BrokenFilesThrowNamingFileAndPlace) {
    dir.Write("atlas.png", PngBytes());
    // Each row gives a file, its content and a piece of the expected message, often with the path
    // to the faulty value. In e.mesh.json one vertex allows only index 0, so the 1 at triangles[2]
    // fails; in f.atlas.json the rect ends at x 2 + 5 = 7 on a texture 3 wide. The base names
    // differ so that a load by name cannot pick another row's file.
    const struct {
        const char* file;
        std::string content;
        const char* message;
    } broken[] = {
        {"a.template.json", "{", "a.template.json: not valid JSON"},
        {"b.template.json", R"({"components":[{"fields":{}}]})",
         "components[0]: a component needs a \"type\" text"},
        {"c.template.json", R"({"children":[{"transform":{"position":[1,2]}}]})",
         "children[0].transform.position: expected a list of 3 numbers"},
        {"d.template.json", R"({"components":[{"type":"X","fields":{"F":{"x":1}}}]})",
         "components[0].fields.F: a field value is"},
        {"e.mesh.json", R"({"vertices":[[0,0,0]],"triangles":[0,0,1]})",
         "triangles[2]: expected a vertex index"},
        {"f.atlas.json", R"({"texture":"atlas","sprites":[{"name":"x","rect":[2,0,5,1]}]})",
         "sprites[0].rect: lies outside the 3x2 texture"},
        {"g.sprite.json", R"({"texture":"nothing"})", "no texture named \"nothing\""},
        {"h.png", "not a picture", "h.png: not a PNG picture"},
        {"j.png", DataFile("header_16384x16384.png"), "j.png: PNG picture size out of range: 16384x16384"},
        {"i.atlas.json", R"({"texture":"atlas","sprites":[{"name":"x"},{"name":"x"}]})", "a second sprite"},
    };
    for (const auto& c : broken) {
        dir.Write(c.file, c.content);
        // Two stem() calls strip a double suffix: a.template.json gives a.template, then a. For
        // h.png the second call changes nothing.
        const std::string name = std::filesystem::path(c.file).stem().stem().string();
        try {
            Resources::Load(name);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    std::string deep;
    // Opens 100 nested children lists and closes none; any std::runtime_error will do, as no
    // message is compared.
    for (int i = 0; i < 100; ++i) deep += R"({"children":[)";
    dir.Write("deep.template.json", deep);
    EXPECT_THROW(Resources::Load("deep"), std::runtime_error);
}

TEST_F(AssetKindsTest, LoadAsyncCompletesOnALaterPumpAndRefusesEscapingNames) {
    dir.Write("hello.txt", "hello");
    dir.Write("bad.template.json", "[");
    std::filesystem::create_directories(dir / "inner");
    // Moving the root down to inner leaves hello.txt just outside it, so "../hello" and the
    // absolute path lead to a file that really exists once its suffix is added.
    Resources::SetRoot(dir / "inner");
    dir.Write("inner/x.txt", "x");

    auto found = Resources::LoadAsync("x", AssetTypeOf<TextAsset>());
    auto escaping = Resources::LoadAsync("../hello");
    auto absolute = Resources::LoadAsync((dir / "hello").string());
    EXPECT_FALSE(found->isDone());
    PumpAssetLoads();
    EXPECT_EQ(found->assetAs<TextAsset>()->text(), "x");
    // A refused name ends like a missing one: the request is done and holds no asset.
    for (const auto& refused : {escaping, absolute}) {
        EXPECT_TRUE(refused->isDone());
        EXPECT_EQ(refused->asset(), nullptr);
    }
    EXPECT_EQ(Resources::Load("../hello"), nullptr);
    EXPECT_FALSE(Resources::Locate("../hello", std::nullopt).has_value());

    Resources::SetRoot(dir.path());
    // The parse error must not escape from PumpAssetLoads; it is stored in the request.
    auto broken = Resources::LoadAsync("bad");
    PumpAssetLoads();
    EXPECT_EQ(broken->asset(), nullptr);
    EXPECT_NE(broken->error().find("bad.template.json"), std::string::npos);
}

}  // namespace
}  // namespace zef::engine::test
