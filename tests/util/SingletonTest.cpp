/*
 * Exercises the singleton helpers: components that live on scene objects, plain objects, and a
 * variant for components that do not derive from MonoSingleton. An instance is made or adopted on
 * first access and initialised once. Scene-based tests run on a Player with its own world; outside
 * unit-test mode, Dispose takes effect only when the player finishes a step. The plain singletons
 * need no world and are replaced right after Dispose.
 */
#include <gtest/gtest.h>

#include "engine/loop/Player.h"
#include "util/MonoSingleton.h"
#include "util/Singleton.h"

namespace zef {
namespace {

class CountingService : public MonoSingleton<CountingService> {
  public:
    void OnSingletonInit() override { ++initCount; }
    int initCount = 0;
};

class PlacedService : public MonoSingleton<PlacedService> {
  public:
    // This constant moves the component from an object named after its type to the given path,
    // creating the parent as needed.
    static constexpr std::string_view kMonoSingletonPath = "Managers/Placed";
};

class PlainService : public Singleton<PlainService> {
    // The constructor is private, so the creator needs friendship to call it.
    friend class zef::SingletonCreator;
    PlainService() = default;

  public:
    void OnSingletonInit() override { ++initCount; }
    int initCount = 0;
};

// The public constructor is the point of this type: it makes Instance throw, since anyone could
// build a second one.
class PublicService : public Singleton<PublicService> {
  public:
    PublicService() = default;
};

// It gets its single instance from MonoSingletonProperty, so it is a component that implements
// ISingleton by itself.
class PropertyService : public engine::Component, public ISingleton {
  public:
    void OnSingletonInit() override { ++initCount; }
    int initCount = 0;
};

class SingletonTest : public ::testing::Test {
  protected:
    // The mode is static and changes how Dispose works, so a test that turns it on must not pass
    // it to the next.
    void SetUp() override { MonoSingletonCreator::SetIsUnitTestMode(false); }
    void TearDown() override { MonoSingletonCreator::SetIsUnitTestMode(false); }
    engine::Player player;
    // Must stay below player, as members are initialised in the order of their declaration.
    engine::World& world = player.world();
};

TEST_F(SingletonTest, FirstAccessMakesASurvivingObjectNamedAfterTheType) {
    CountingService* service = CountingService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject()->name(), "CountingService");
    EXPECT_EQ(service->initCount, 1);
    EXPECT_EQ(CountingService::Instance(), service);
    EXPECT_EQ(service->initCount, 1);
    // Loading a scene must leave the singleton's object in place.
    world.LoadScene("next");
    EXPECT_EQ(CountingService::Instance(), service);
}

TEST_F(SingletonTest, DisposeKeepsTheDyingInstanceUntilTheEndOfTheFrame) {
    CountingService* old = CountingService::Instance();
    old->Dispose();
    // Destruction is deferred, so access within the same frame gives the old instance and not a
    // second one beside it.
    EXPECT_EQ(CountingService::Instance(), old);
    player.Step(0.016);
    CountingService* fresh = CountingService::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->initCount, 1);
    EXPECT_EQ(world.FindObjectsOfType<CountingService>().size(), 1u);
}

TEST_F(SingletonTest, AdoptsAComponentAlreadyInTheScene) {
    auto* placed = world.CreateGameObject("Prebuilt")->AddComponent<CountingService>();
    EXPECT_EQ(CountingService::Instance(), placed);
    // Adoption also runs the initialisation, once, though the component was added by hand.
    EXPECT_EQ(placed->initCount, 1);
    // One root object means no extra one was made for the type.
    EXPECT_EQ(world.RootObjects().size(), 1u);
}

TEST_F(SingletonTest, PathMarkerPlacesTheComponent) {
    PlacedService* service = PlacedService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject()->Path(), "Managers/Placed");
}

TEST_F(SingletonTest, TestModeDisposeDestroysObjectAndAncestorsAtOnce) {
    MonoSingletonCreator::SetIsUnitTestMode(true);
    PlacedService* service = PlacedService::Instance();
    service->Dispose();
    // No step was taken: in this mode the object and its parent go within the Dispose call.
    EXPECT_EQ(world.FindByPath("Managers"), nullptr);
    PlacedService* fresh = PlacedService::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_NE(world.FindByPath("Managers/Placed"), nullptr);
}

TEST_F(SingletonTest, FindSceneObjectBuildsMissingParts) {
    engine::GameObject* a = world.CreateGameObject("a");
    engine::GameObject* c = MonoSingletonCreator::FindSceneObject("a/b/c", true, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Path(), "a/b/c");
    // The existing "a" is reused as the root, and only b and c are built beneath it.
    EXPECT_EQ(c->parent()->parent(), a);
    // With building off, a missing part gives null; an empty path gives null even with building
    // on.
    EXPECT_EQ(MonoSingletonCreator::FindSceneObject("a/x", false, false), nullptr);
    EXPECT_EQ(MonoSingletonCreator::FindSceneObject("", true, false), nullptr);
}

TEST_F(SingletonTest, PropertyVariantGivesOneComponentInstance) {
    PropertyService* service = MonoSingletonProperty<PropertyService>::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(MonoSingletonProperty<PropertyService>::Instance(), service);
    EXPECT_EQ(service->initCount, 1);
    MonoSingletonProperty<PropertyService>::Dispose();
    // Dispose defers here too, so the component is gone only after this step.
    player.Step(0.016);
    EXPECT_EQ(world.FindObjectOfType<PropertyService>(), nullptr);
}

TEST(PlainSingletonTest, OneInstanceUntilDisposed) {
    auto first = PlainService::Instance();
    EXPECT_EQ(first->initCount, 1);
    EXPECT_EQ(PlainService::Instance(), first);
    first->Dispose();
    auto second = PlainService::Instance();
    EXPECT_NE(second, first);
    // The count belongs to the object, so 1 shows a new instance initialised once.
    EXPECT_EQ(second->initCount, 1);
    second->Dispose();
}

TEST(PlainSingletonTest, PublicConstructorIsRefused) {
    try {
        PublicService::Instance();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        // The message carries the full type name with its namespaces, so moving or renaming
        // PublicService changes the expected text.
        EXPECT_STREQ(error.what(),
                     "Non-Public Constructor() not found! in zef::(anonymous namespace)::PublicService");
    }
}

}  // namespace
}  // namespace zef
