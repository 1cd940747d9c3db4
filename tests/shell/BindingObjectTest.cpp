/*
 * Checks how a binding keeps a typed value, how lists of bindings are looked up by name, and how
 * layout texts turn into bindings. Plain data goes through an encoded text and is decoded again on
 * reading, while object bindings refer to live scene objects and check their kind. The array tests
 * wrap a shared list and read it by name or index. The last test feeds faulty texts to the reader
 * and looks for the part of the message that names the problem.
 */
#include "shell/BindingObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/Player.h"
#include "lua/LuaRuntime.h"
#include "shell/BindingObjectArray.h"
#include "shell/BindingPaths.h"
#include "shell/HostExports.h"
#include "shell/DataConverter.h"

namespace zef {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// A component type of its own lets the tests tell the bound object's actual type from the base
// Component.
class Marker : public engine::Component {};

// Gives each object as a pointer to the common base, so a binding can only tell a GameObject from
// a Component by looking at the object itself. The object must already be owned by a shared
// pointer.
std::shared_ptr<engine::Object> Shared(engine::Object* object) {
    return object->shared_from_this();
}

TEST(BindingObject, EmptyDataReadsAsTheTypesEmptyValue) {
    EXPECT_EQ(BindingObject("flag", BindingObjectType::Boolean).GetValue(), BindingValue(false));
    EXPECT_EQ(BindingObject("count", BindingObjectType::Integer).GetValue(), BindingValue(0));
    // An unset colour is white, not the all-zero colour that a plain default would give.
    EXPECT_EQ(BindingObject("tint", BindingObjectType::Color).GetValue<Color>(), Color::White());
    EXPECT_EQ(BindingObject("target", BindingObjectType::Object).GetValue(), BindingValue());
}

TEST(BindingObject, DataTypesStoreTheirEncodingAndReadItBack) {
    const BindingValue values[] = {true,
                                   7,
                                   2.5f,
                                   std::string("text"),
                                   Color{0, 0.5f, 1, 1},
                                   Vector2{1, 2},
                                   Vector3{1, 2, 3},
                                   Vector4{1, 2, 3, 4}};
    for (const BindingValue& value : values) {
        // Index 0 of the value is the absent state, so a boolean, at index 1, becomes binding type
        // 0, an integer type 1, and so on. The order of the enumerators must therefore keep
        // matching the order of the value's alternatives.
        BindingObject binding("v", static_cast<BindingObjectType>(value.index() - 1));
        binding.SetValue(value);
        EXPECT_EQ(binding.GetValue(), value) << "type " << value.index() - 1;
    }
    BindingObject count("count", BindingObjectType::Integer);
    count.SetValue(1);
    // The integer 1 is stored as the four bytes 01 00 00 00, low byte first, and then written as
    // Base64.
    EXPECT_EQ(count.dataValue, "AQAAAA==");
}

TEST(BindingObject, ValueTypeFollowsTheBindingType) {
    EXPECT_EQ(BindingObject("", BindingObjectType::Float).ValueType(), typeid(float));
    EXPECT_EQ(BindingObject("", BindingObjectType::Vector4).ValueType(), typeid(Vector4));
    // With no object bound, the object types answer with their general type; a bound component
    // answers with its own, as tested further down.
    EXPECT_EQ(BindingObject("", BindingObjectType::Object).ValueType(), typeid(engine::Object));
    EXPECT_EQ(BindingObject("", BindingObjectType::SceneObject).ValueType(), typeid(engine::GameObject));
    EXPECT_EQ(BindingObject("", BindingObjectType::Component).ValueType(), typeid(engine::Component));
}

TEST(BindingObject, WrongTypeIsAnInvalidCastAndKeepsTheValue) {
    BindingObject count("count", BindingObjectType::Integer);
    count.SetValue(5);
    // No conversion is tried: 5.0f equals 5, yet it is refused because its type is float.
    EXPECT_THROW(count.SetValue(5.0f), InvalidCastError);
    EXPECT_THROW(count.SetValue(true), InvalidCastError);
    // An integer binding cannot be made absent, whereas a string binding takes an absent value and
    // reads as empty text.
    EXPECT_THROW(count.SetValue(BindingValue()), InvalidCastError);
    // Still 5 after three refused writes, so the type is checked before anything is stored.
    EXPECT_EQ(count.GetValue<int>(), 5);
    EXPECT_THROW(count.GetValue<float>(), InvalidCastError);
}

TEST(BindingObject, AbsentStringIsTheEmptyText) {
    BindingObject text("text", BindingObjectType::String);
    text.SetValue(std::string("x"));
    text.SetValue(BindingValue());
    EXPECT_EQ(text.GetValue<std::string>(), "");
}

TEST(BindingObject, UnknownTypeIsNotSupported) {
    // Building a binding with an unknown type succeeds; the error comes only when its type or
    // value is used.
    BindingObject odd("odd", static_cast<BindingObjectType>(11));
    EXPECT_THROW(odd.ValueType(), NotSupportedError);
    EXPECT_THROW(odd.GetValue(), NotSupportedError);
    EXPECT_THROW(odd.SetValue(1), NotSupportedError);
}

TEST(BindingObject, DamagedTextFailsToRead) {
    BindingObject count("count", BindingObjectType::Integer);
    // Writing the text directly bypasses the check in SetValue. "AQ==" is valid Base64 but holds
    // one byte where an integer needs four, so the fault shows on reading.
    count.dataValue = "AQ==";
    EXPECT_THROW(count.GetValue(), DataConverterError);
}

class BindingObjectWithScene : public ::testing::Test {
  protected:
    // The player comes first because the card is created in its world and the marker on that card;
    // members are initialised in the order they are declared.
    engine::Player player;
    engine::GameObject* card = player.world().CreateGameObject("Card");
    Marker* marker = card->AddComponent<Marker>();
};

TEST_F(BindingObjectWithScene, ObjectTypesCheckTheKindOfObject) {
    BindingObject sceneObject("card", BindingObjectType::SceneObject);
    sceneObject.SetValue(Shared(card));
    // The marker is an Object like the card, but not a GameObject, so its actual type decides.
    EXPECT_THROW(sceneObject.SetValue(Shared(marker)), InvalidCastError);
    EXPECT_THROW(sceneObject.SetValue(1), InvalidCastError);
    EXPECT_EQ(sceneObject.GetValue<std::shared_ptr<engine::GameObject>>().get(), card);
    EXPECT_EQ(sceneObject.ValueType(), typeid(engine::GameObject));
    // The typed read checks as well: asking a scene object binding for a component throws instead
    // of giving null.
    EXPECT_THROW(sceneObject.GetValue<std::shared_ptr<engine::Component>>(), InvalidCastError);

    BindingObject component("marker", BindingObjectType::Component);
    EXPECT_THROW(component.SetValue(Shared(card)), InvalidCastError);
    component.SetValue(Shared(marker));
    // Once a component is bound, the type is that of the object held, here Marker.
    EXPECT_EQ(component.ValueType(), typeid(Marker));

    BindingObject anything("any", BindingObjectType::Object);
    anything.SetValue(Shared(marker));
    // The general Object type takes either kind, and a new value simply replaces the old one.
    anything.SetValue(Shared(card));
    EXPECT_EQ(anything.GetValue<std::shared_ptr<engine::Object>>().get(), card);
    anything.SetValue(BindingValue());
    EXPECT_EQ(anything.GetValue(), BindingValue());
}

TEST_F(BindingObjectWithScene, DestroyedObjectReadsAsAbsent) {
    BindingObject sceneObject("card", BindingObjectType::SceneObject);
    sceneObject.SetValue(Shared(card));
    player.world().Destroy(card);
    // No step of the player lies in between, so the card counts as absent as soon as Destroy
    // returns.
    EXPECT_EQ(sceneObject.GetValue(), BindingValue());
    EXPECT_EQ(sceneObject.GetValue<std::shared_ptr<engine::GameObject>>(), nullptr);
    EXPECT_EQ(sceneObject.ValueType(), typeid(engine::GameObject));
}

BindingObject Entry(std::string name, int value) {
    BindingObject entry(std::move(name), BindingObjectType::Integer);
    entry.SetValue(value);
    return entry;
}

TEST(BindingObjectArray, GetGivesTheFirstEntryOfThatName) {
    auto list = std::make_shared<BindingObjectArray::List>(
        BindingObjectArray::List{Entry("speed", 1), Entry("Speed", 2), Entry("speed", 3)});
    const BindingObjectArray array = list;
    // Names are case-sensitive and the first match wins: "speed" gives 1, not the 3 stored later,
    // and "Speed" is a different entry.
    EXPECT_EQ(array.Get("speed"), BindingValue(1));
    EXPECT_EQ(array.Get<int>("Speed"), 2);
    EXPECT_EQ(array.Get("SPEED"), std::nullopt);
    // The typed form gives the type's empty value for an unknown name, so a missing entry looks
    // like a stored 0. The untyped form above tells them apart.
    EXPECT_EQ(array.Get<int>("missing"), 0);
    EXPECT_EQ(array.Count(), 3u);
    EXPECT_EQ(array[2].GetValue<int>(), 3);
    // With three entries the valid indexes are 0 to 2; the next one throws.
    EXPECT_THROW(array[3], std::out_of_range);
}

TEST(BindingObjectArray, WrapsTheSameListAndReadsAnAbsentOneAsEmpty) {
    auto list = std::make_shared<BindingObjectArray::List>();
    const BindingObjectArray array = list;
    // The entry is added after wrapping and is still found, so the array shares the list instead
    // of copying it.
    list->push_back(Entry("late", 9));
    EXPECT_EQ(array.Get<int>("late"), 9);
    EXPECT_EQ(std::shared_ptr<BindingObjectArray::List>(array), list);

    const BindingObjectArray absent;
    EXPECT_EQ(absent.Count(), 0u);
    EXPECT_TRUE(absent.BindingObjects().empty());
    EXPECT_EQ(absent.Get("any"), std::nullopt);
    EXPECT_EQ(absent.Get<std::string>("any"), "");
}

}  // namespace
}  // namespace zef

namespace zef {
namespace {

// Layouts give binding values as texts; a text of another form or a path that finds nothing
// is refused naming it.
TEST(BindingEntry, BadLayoutTextsAreRefusedNamingThem) {
    RegisterHostExports();
    lua::LuaRuntime runtime;  // the class descriptions are complete once a runtime is made
    engine::Player player;
    engine::GameObject* root = player.world().CreateGameObject("Root");
    player.world().CreateGameObject("Panel", root);
    // One well-formed text comes first, to show that the cases below fail for their own faults and
    // not for the setup.
    EXPECT_EQ(std::get<float>(ReadBindingEntry(*root, "speed:Float=2.5").GetValue()), 2.5f);
    // Each pair holds a text and a part of the expected message. Panel has no children, no LuaBind
    // and no RectTransform, so paths that reach it can still fail at the next step.
    // "panel:Component=Panel" finds a scene object where a component is needed, and
    // "place:SceneObject=Panel:Transform" the reverse; both fail on the type and not on the path.
    const std::pair<const char*, const char*> cases[] = {
        {"speed", "is not name:Type=value"},
        {"speed:Floaty=1", "is not name:Type=value"},
        {":Float=1", "is not name:Type=value"},
        {"speed:Float=fast", "\"fast\" is not a number"},
        {"tint:Color=1,0", "4 numbers expected"},
        {"on:Boolean=yes", "true or false expected"},
        {"count:Integer=1,2", "1 integer expected"},
        {"panel:SceneObject=Missing", "no scene object at 'Missing' under 'Root'"},
        {"panel:SceneObject=Panel/Deeper", "no scene object at 'Panel/Deeper' under 'Root'"},
        {"bind:Component=Panel:LuaBind", "no LuaBind on 'Panel' under 'Root'"},
        {"bind:Component=Panel:Nothing", "no component type named 'Nothing'"},
        {"panel:Component=Panel", "cannot take or give a value of another type"},
        {"rect:Component=Panel:RectTransform", "no RectTransform on 'Panel' under 'Root'"},
        {"place:SceneObject=Panel:Transform", "cannot take or give a value of another type"},
    };
    for (const auto& [entry, message] : cases) {
        try {
            ReadBindingEntry(*root, entry);
            // Reached only when the text was read without an exception.
            ADD_FAILURE() << "accepted " << entry;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << entry << " -> " << error.what();
        }
    }
}

}  // namespace
}  // namespace zef
