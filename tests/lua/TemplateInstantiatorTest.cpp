/*
 * Checks how scene object templates, written as JSON, become live objects with components and
 * children. A probe component registered with the Lua bindings records what its fields held when
 * it woke, which exposes the order of construction. Templates are either parsed straight from a
 * string or written into a temporary resource folder and loaded by a script. Failed builds must
 * name the exact object, component and field, and leave no object behind.
 */
#include "lua/templates/TemplateInstantiator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/loop/Player.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "lua/LuaRuntime.h"
#include "lua/exports/EngineExports.h"
#include "support/TempDir.h"

using namespace zef;
using ::testing::HasSubstr;

namespace {

// Component with a string, an integer and a list field, so that one template can exercise several
// conversions. It copies its label in Awake, since reading the label afterwards could not tell
// whether it was set before or after waking.
struct TemplateProbe : engine::Behaviour {
    std::string Label;
    int Count = 0;
    std::vector<double> Ratios;
    std::string labelAtAwake;
    // The marker makes waking with an empty label distinguishable from Awake never having run,
    // which would leave labelAtAwake empty.
    void Awake() override { labelAtAwake = Label.empty() ? "<unset>" : Label; }
};

class TemplateInstantiatorTest : public ::testing::Test {
  protected:
    // The registry outlives this suite, so each registration is guarded. The engine exports go
    // first because the probe names engine::Behaviour as its base. labelAtAwake gets only a
    // getter, which is what the read-only case in the failure test relies on.
    static void SetUpTestSuite() {
        auto& registry = lua::BindingRegistry::Instance();
        if (!registry.Contains<engine::GameObject>()) lua::RegisterEngineExports(registry);
        if (registry.Contains<TemplateProbe>()) return;
        registry.Class<TemplateProbe>("Test", "TemplateProbe")
        .AddableByName()
            .Base<engine::Behaviour>()
            .Field("Label", &TemplateProbe::Label)
            .Field("Count", &TemplateProbe::Count)
            .Field("Ratios", &TemplateProbe::Ratios)
            .Property("labelAtAwake", [](const TemplateProbe& probe) { return probe.labelAtAwake; });
        registry.LinkBases();  // a runtime does this when it starts; these tests may run before one
    }
    // LoadSceneObject("ui/panel") is resolved against this root, so scripts see the files a test
    // writes into dir.
    void SetUp() override { engine::Resources::SetRoot(dir.path()); }
    // The root is static state, and dir is destroyed after this call, so it must not stay pointed
    // at that folder.
    void TearDown() override { engine::Resources::SetRoot({}); }

    static engine::SceneObjectTemplate Template(const std::string& json) {
        return {"test", engine::ParseTemplateNode(json)};
    }

    zef::test::TempDir dir;
    engine::Player player;
};

TEST_F(TemplateInstantiatorTest, BuildsTheTreeWithFieldsSetBeforeComponentsWake) {
    engine::GameObject* table = player.world().CreateGameObject("Table");
    const auto panel = Template(R"({"name": "Panel", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
        "components": [{"type": "TemplateProbe", "fields": {"Label": "hello", "Count": 3, "Ratios": [0.5, 1]}}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "TemplateProbe"}]},
                     {"name": "Shown", "children": [{"name": "Deep"}]}]})");
    // The table becomes the parent, which is why the root's path below is Table/Panel and not just
    // Panel.
    engine::GameObject* root = lua::Instantiate(panel, table);

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Path(), "Table/Panel");
    EXPECT_EQ(root->transform().localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(root->transform().localScale(), (engine::Vector3{2, 2, 2}));
    const auto* probe = root->GetComponent<TemplateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Count, 3);
    EXPECT_EQ(probe->Ratios, (std::vector<double>{0.5, 1}));
    // This is the proof of the order: Label already held the template's value when Awake ran.
    EXPECT_EQ(probe->labelAtAwake, "hello");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(player.world().FindByPath("Table/Panel/Hidden")->activeSelf());
    // Being active in the hierarchy depends on the ancestors too, so this also covers Shown, Panel
    // and Table.
    EXPECT_TRUE(player.world().FindByPath("Table/Panel/Shown/Deep")->activeInHierarchy());
}

TEST_F(TemplateInstantiatorTest, UnknownComponentsFieldsAndWrongValuesNameThemAndLeaveNothing) {
    // Each pair is a template and the text its error must contain. The first puts the fault on
    // child B, so the message has to give the path A/B; the last tries to write a property that
    // has only a getter.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})",
         "template object A/B, component NoSuchThing: no component type named 'NoSuchThing'"},
        {R"({"name": "A", "components": [{"type": "TemplateProbe", "fields": {"Colour": 1}}]})",
         "template object A, component TemplateProbe, field Colour:"},
        {R"({"name": "A", "components": [{"type": "TemplateProbe", "fields": {"Count": "three"}}]})",
         "template object A, component TemplateProbe, field Count:"},
        {R"({"name": "A", "components": [{"type": "TemplateProbe", "fields": {"labelAtAwake": "x"}}]})",
         "field labelAtAwake:"},
    };
    for (const auto& [json, message] : cases) {
        try {
            lua::Instantiate(Template(json));
            // Reached only when Instantiate returned normally, which means the bad template was
            // accepted.
            ADD_FAILURE() << json;
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
        }
        // Looked up without a frame step, so the half-built tree must be gone as soon as the
        // exception arrives. In the first case that includes the parent A, although the fault is
        // in its child.
        EXPECT_EQ(player.world().Find("A"), nullptr) << json;
    }
}

TEST_F(TemplateInstantiatorTest, ScriptsLoadAndInstantiateTemplates) {
    dir.Write(
        "ui/panel.template.json",
        R"({"name": "Panel", "components": [{"type": "TemplateProbe", "fields": {"Label": "from file"}}]})");
    // The component type is a number instead of a string, so the file exists but cannot be parsed
    // as a template.
    dir.Write("ui/broken.template.json", R"({"components": [{"type": 5}]})");
    player.world().CreateGameObject("Root");
    lua::LuaRuntime runtime;
    // An absent file gives nil, while a malformed one raises an error, so only the second load
    // needs pcall. The error must name the file and the place in it, components[0].
    runtime.DoString(R"(
        local template = Host.Engine.Resources.LoadSceneObject("ui/panel")
        local object = Host.Engine.SceneObjectTemplate.Instantiate(template, Host.Engine.GameObject.Find("Root"))
        path = object.path
        label = object:GetComponent("TemplateProbe").Label
        missing = Host.Engine.Resources.LoadSceneObject("ui/none") == nil
        local ok, message = pcall(Host.Engine.Resources.LoadSceneObject, "ui/broken")
        brokenError = message
    )");
    EXPECT_EQ(runtime.Global().Get<std::string>("path"), "Root/Panel");
    EXPECT_EQ(runtime.Global().Get<std::string>("label"), "from file");
    EXPECT_TRUE(runtime.Global().Get<bool>("missing"));
    EXPECT_THAT(runtime.Global().Get<std::string>("brokenError"),
                HasSubstr("ui/broken.template.json: components[0]"));
}

}  // namespace
