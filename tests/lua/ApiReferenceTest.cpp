/*
 * Checks that the API reference generated from the binding registry agrees with the registration
 * it was read from. Two fixture classes go into the process-wide registry once, their base link is
 * resolved, and ReadReference turns the registry into a Reference that the writers render as
 * Markdown, language-server definitions, a luacheck standard and JSON. Text output is compared by
 * substring, the two Lua outputs are also run in a LuaRuntime, and the JSON is counted against the
 * registry itself. The last test covers the checks that Describe makes while a class is being
 * registered.
 */
#include "lua/api/ApiReference.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "lua/LuaRuntime.h"
#include "lua/api/ApiFormats.h"
#include "lua/bind/Binding.h"

using namespace zef::lua;
using namespace zef::lua::api;
using ::testing::HasSubstr;

namespace {

// The values differ from the zero-based positions, so the expected `Red` = 1 and `Black` = 2 show
// that registered values are written and not indexes.
enum class Colour { Red = 1, Black = 2 };

struct Stack {
    int size = 0;
    int Size() const { return size; }
};

struct Pile : Stack {
    std::string label;
    int count = 0;
    static std::shared_ptr<Pile> Instance() {
        static auto pile = std::make_shared<Pile>();
        return pile;
    }
    // An optional, a list of enums and a callback share one signature, so that integer?, Colour[]
    // and fun(...) can be checked in a single output line.
    static std::string Deal(std::optional<int> seed, const std::vector<Colour>& colours,
                            std::function<void(bool, std::string)> done) {
        if (done) done(true, "");
        return std::to_string(seed.value_or(0) + static_cast<int>(colours.size()));
    }
    // The non-const reference makes why an in-out parameter: the reference lists it as an argument
    // and again as the third result, after the two tuple elements.
    std::tuple<bool, int> Take(int count, std::string& why) {
        why = "none";
        return {count > 0, count};
    }
    Colour Top() const { return Colour::Red; }
    const std::string& Label() const { return label; }
};

// Registers the fixture classes once, under a namespace no other test uses.
const Reference& FixtureReference() {
    // The initialiser runs at the first call, whichever test makes it. Classes registered after
    // that are not read into this Reference.
    static const Reference reference = [] {
        auto& registry = BindingRegistry::Instance();
        registry.Class<Stack>("ApiTest", "Stack").Method("Size", &Stack::Size);
        registry.Class<Pile>("ApiTest", "Pile")
            .Base<Stack>()
            .Static("Deal", &Pile::Deal)
            .Describe("Deals a pile from a seed", {"seed", "colours", "done"})
            .StaticProperty("Instance", &Pile::Instance)
            .StaticProperty(
                "Default", [] { return 0; }, [](int) {})
            .Method("Take", &Pile::Take)
            .Describe("", {"count"})
            .Method("Top", &Pile::Top)
            .Property("label", &Pile::Label)
            .Field("count", &Pile::count)
            .Enum<Colour>("Colour", {{"Red", Colour::Red}, {"Black", Colour::Black}});
        // Has to come after both registrations and before the read, so that the base of Pile is
        // resolved when the reference is built.
        registry.LinkBases();
        return ReadReference(registry);
    }();
    return reference;
}

TEST(ApiReference, TypesComeFromTheSignaturesAndNamesFromTheRegistration) {
    const std::string markdown = WriteMarkdown(FixtureReference());
    // Take was described with one name for its two parameters, so the second falls back to arg2.
    // The entries that end in a newline prove that no "(read-only)" follows a writable property.
    for (const char* line : {
             "### Host.ApiTest.Pile\n\nBase class: `Host.ApiTest.Stack`.",
             "- `Host.ApiTest.Pile.Deal(seed: integer?, colours: Host.ApiTest.Pile.Colour[], done: fun(arg1: "
             "boolean, arg2: string)) -> string` — Deals a pile from a seed",
             "- `Instance: Host.ApiTest.Pile` (read-only)",
             "- `Default: integer`\n",
             // An in-out parameter comes back after the function's own results.
             "- `object:Take(count: integer, arg2: string) -> boolean, integer, string`",
             "- `object:Top() -> Host.ApiTest.Pile.Colour`",
             "- `label: string` (read-only)",
             "- `count: integer`\n",
             "- `Host.ApiTest.Pile.Colour`: `Red` = 1, `Black` = 2",
         }) {
        EXPECT_THAT(markdown, HasSubstr(line));
    }
}

TEST(ApiReference, LanguageServerDefinitionsAreLuaAndDeclareTheClasses) {
    const std::string luals = WriteLuaLs(FixtureReference());
    EXPECT_THAT(luals, HasSubstr("---@class Host.ApiTest.Pile : Host.ApiTest.Stack\n"
                                 "---@field Instance Host.ApiTest.Pile\n"));
    EXPECT_THAT(luals, HasSubstr("---@param count integer\n---@param arg2 string\n---@return boolean\n"
                                 "---@return integer\n---@return string\nfunction Host.ApiTest.Pile:Take(count, arg2) end"));
    // The annotations are comments to Lua, so running the text shows that the function stubs
    // around them parse and execute.
    LuaRuntime runtime;
    EXPECT_NO_THROW(runtime.DoString(luals, "definitions"));
}

TEST(ApiReference, LuacheckStandardGivesObjectPropertiesTheirClassMembers) {
    LuaRuntime runtime;
    // The generated text returns its table, so wrapping it in a function that is called at once
    // puts that table in the global standard.
    runtime.DoString("standard = (function() " + WriteLuacheck(FixtureReference()) + " end)()", "standard");
    // Writable properties are marked read_only = false, while read-only ones carry no mark, since
    // entries below read_globals are read-only by default.
    runtime.DoString(R"(
        local pile = standard.read_globals.Host.fields.ApiTest.fields.Pile
        assert(pile.fields.Deal and pile.fields.Colour.fields.Black)
        assert(pile.fields.Default.read_only == false and pile.fields.Instance.read_only == nil)
        local instance = pile.fields.Instance.fields
        assert(instance.Take and instance.Size, "methods of the class and its base")
        assert(instance.count.read_only == false and instance.label.read_only == nil)
        assert(pile.fields.Take == nil, "methods are not on the class table")
    )",
                     "check");
}

TEST(ApiReference, JsonListsTheSameMembersAsTheRegistry) {
    // Called for its side effect: the fixtures must be registered even when this test runs alone.
    FixtureReference();
    auto& registry = BindingRegistry::Instance();
    // Other tests may have added classes since the fixtures were linked, so the links are resolved
    // again before the fresh read.
    registry.LinkBases();
    const auto document = nlohmann::json::parse(WriteJson(ReadReference(registry)));
    ASSERT_EQ(document["classes"].size(), registry.Classes().size());
    for (const auto& item : document["classes"]) {
        const std::string name = item["name"];
        // Drops the five characters of "Host.", because the registry is keyed without that root:
        // "Host.ApiTest.Pile" is looked up as "ApiTest.Pile".
        const auto* info = registry.Find(std::string_view(name).substr(5));
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(item["functions"].size(), info->statics.size()) << name;
        EXPECT_EQ(item["methods"].size(), info->methods.size()) << name;
        EXPECT_EQ(item["properties"].size(), info->properties.size()) << name;
        EXPECT_EQ(item["classProperties"].size(), info->staticProperties.size()) << name;
    }
}

TEST(ApiReference, DescribeRefusesMistakesInTheRegistration) {
    struct Lone {
        void Poke(int) {}
        void Pair(int, int) {}
    };
    auto builder = BindingRegistry::Instance().Class<Lone>("ApiTest", "Lone");
    // Describe applies to the member registered just before it, and here there is none yet.
    EXPECT_THROW(builder.Describe("nothing yet"), std::logic_error);
    builder.Method("Poke", &Lone::Poke);
    // Poke has one parameter, so a second name has nothing to belong to.
    EXPECT_THROW(builder.Describe("", {"value", "extra"}), std::logic_error);
    // The editor definitions write parameter names as Lua identifiers.
    for (const char* name : {"end", "function", "2nd", "a-b", ""}) {
        EXPECT_THROW(builder.Describe("", {name}), std::logic_error) << name;
    }
    // The reserved-word check compares the whole name; beginning with "end" is no reason to refuse
    // it.
    EXPECT_NO_THROW(builder.Describe("", {"endTrans"}));
    // "..." stands for the further arguments, so it can only come last.
    builder.Method("Pair", &Lone::Pair);
    // Pair takes two parameters, so the number of names is right and the refusal can come from the
    // position of "..." alone.
    EXPECT_THROW(builder.Describe("", {"...", "second"}), std::logic_error);
    EXPECT_NO_THROW(builder.Describe("", {"first", "..."}));
}

}  // namespace
