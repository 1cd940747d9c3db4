/*
 * Exercises the binding layer from both sides: plain C++ types are exported to the process-wide
 * registry, Lua chunks use them under Host, and results are read back through the globals or seen
 * on the C++ objects. The exports are registered once, while each test of the fixture has its own
 * LuaRuntime. State can therefore pass between tests through the host side: lastDeck, nodes, the
 * Service singleton and the static counters. TearDown clears the first three, and tests that read
 * counters reset them or compare against an earlier value.
 */
#include "lua/bind/Binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/LuaRuntime.h"
#include "lua/bind/Reflect.h"

using namespace zef::lua;
using ::testing::HasSubstr;

namespace {

// The gap between the values shows that 3 itself travels to Lua and back; a position in the list
// would be 1.
enum class Suit { Hearts = 0, Spades = 3 };

// A plain host object, shared with Lua.
struct Deck {
    std::string name = "deck";
    int cards = 52;
    Suit trump = Suit::Hearts;
    std::vector<int> order;
    static inline int created = 0;
    static inline int destroyed = 0;
    Deck() { ++created; }
    Deck(std::string n, int c) : name(std::move(n)), cards(c) { ++created; }
    // Written out so that copies are counted too. A field added to Deck must also be added here,
    // or copies will lose it.
    Deck(const Deck& other) : name(other.name), cards(other.cards), trump(other.trump), order(other.order) {
        ++created;
    }
    ~Deck() { ++destroyed; }

    // The check comes before the subtraction, so a refused draw leaves cards as it was. Drawing
    // exactly the cards that are left is allowed and returns 0. The exception text reaches the
    // script as the error message.
    int Draw(int count) {
        if (count > cards) throw std::out_of_range("only " + std::to_string(cards) + " cards left");
        cards -= count;
        return cards;
    }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
};

// A polymorphic family: the Lua object gets the most derived exported class.
struct Shape {
    // A virtual member gives objects a runtime type. Without one, a shared_ptr<Shape> that points
    // to a Square could not be recognised as a Square.
    virtual ~Shape() = default;
    virtual std::string Kind() const { return "shape"; }
    double size = 1;
};
struct Square : Shape {
    std::string Kind() const override { return "square"; }
    double Area() const { return size * size; }
};

// A world-owned object, held by Lua as a weak handle.
struct Node : std::enable_shared_from_this<Node> {
    std::string nodeName;
    // Lets a test mark the node as destroyed while its memory still exists, separately from the
    // case where the memory has been freed.
    bool alive = true;
    explicit Node(std::string n) : nodeName(std::move(n)) {}
    bool IsAlive() const { return alive; }
    const std::string& name() const { return nodeName; }
};

// A host service with callbacks and a static instance that outlives every runtime.
struct Service {
    // Both members keep Lua functions beyond the call that passed them in, which is what the
    // callback lifetime test needs.
    std::function<void(std::string)> pending;
    std::vector<std::function<int(int)>> transforms;
    static Service& Instance() {
        static Service service;
        return service;
    }
};

// A host object holding a large buffer outside the Lua heap.
struct Buffer {
    std::string bytes;
    // Counts buffers through the size constructor and the destructor. Buffers are meant to be
    // shared and not copied, since the implicit copy constructor does not raise the count.
    static inline int alive = 0;
    explicit Buffer(std::size_t size) : bytes(size, 'x') { ++alive; }
    ~Buffer() { --alive; }
};

// Set by Deck.Keep as a second owner beside Lua, so a deck can outlive its Lua object.
std::shared_ptr<Deck> lastDeck;
// The owner of the nodes. Lua receives raw pointers from Node.Get, so clearing this vector frees a
// node whatever handles scripts still hold.
std::vector<std::shared_ptr<Node>> nodes;

// Exports one sample of each binding form the tests use. The order of the Deck properties and
// fields matters, because the reflection test expects their names in registration order.
void RegisterTestExports(BindingRegistry& registry) {
    registry.Class<Deck>("Test", "Deck")
        .Constructor<std::string, int>()
        .Static("Make", [] { return std::make_shared<Deck>(); })
        .Static("Keep", [](std::shared_ptr<Deck> deck) { lastDeck = std::move(deck); })
        .Static("Copy", [](Deck deck) { return deck; })
        .Static("Add", [](double a, double b) { return a + b; })
        .Static("Halves", [](int n) { return std::make_tuple(n / 2, n - n / 2); })
        .Static("Split",
                [](const std::string& text, std::string& rest, int& count) {
                    // Overwritten without being read, so a script may pass nil for rest. For 'abc'
                    // it becomes 'bc'. An empty text would make substr(1) throw std::out_of_range,
                    // as position 1 is past the end.
                    rest = text.substr(1);
                    // Adds to the incoming value, so the test can tell that an in-out argument is
                    // passed in as well as out: 41 comes back as 42.
                    count += 1;
                    return text.substr(0, 1);
                })
        .Static("Join",
                [](const std::vector<std::string>& parts, std::optional<std::string> separator) {
                    std::string joined;
                    // The separator is chosen by whether joined has text yet, so empty parts at
                    // the start add none: {'', 'a'} gives 'a'.
                    for (const auto& part : parts)
                        joined += (joined.empty() ? "" : separator.value_or(",")) + part;
                    return joined;
                })
        .Static("Count",
                [](const std::map<std::string, int>& entries) {
                    int total = 0;
                    for (const auto& [key, value] : entries) total += value;
                    return total;
                })
        .Static("Narrow", [](int value) { return value; })
        .Method("Draw", &Deck::Draw)
        .Method("Describe", [](const Deck& deck, const std::string& prefix) { return prefix + deck.name; })
        .Property("label", &Deck::Name, &Deck::SetName)
        .Property("isEmpty", [](const Deck& deck) { return deck.cards == 0; })
        .Field("cards", &Deck::cards)
        .Field("trump", &Deck::trump)
        .Field("order", &Deck::order)
        .Enum<Suit>("Suit", {{"Hearts", Suit::Hearts}, {"Spades", Suit::Spades}});
    // The static return type of MakeSquare is Shape although the object is a Square, so the
    // binding has to find the derived class at run time.
    registry.Class<Shape>("Test.Geometry", "Shape")
        .Method("Kind", &Shape::Kind)
        .Field("size", &Shape::size)
        .Static("MakeSquare", []() -> std::shared_ptr<Shape> { return std::make_shared<Square>(); });
    // The base link lets a Square object use Kind and size, which are registered on Shape alone.
    registry.Class<Square>("Test.Geometry", "Square").Base<Shape>().Method("Area", &Square::Area);
    // Get gives out a raw pointer and leaves ownership with nodes. A bad index ends in an
    // exception from at(); -1 becomes a huge unsigned value and fails the same way. Same takes one
    // node by reference and one by pointer to cover both parameter forms.
    registry.Class<Node>("Test", "Node")
        .Property("name", &Node::name)
        .Static("Get", [](int index) { return nodes.at(static_cast<std::size_t>(index)).get(); })
        .Static("Same", [](Node& a, Node* b) { return &a == b; });
    // The empty namespace places the class directly at Host.Service. Instance returns a raw
    // pointer to a static object, which Lua must not own.
    registry.Class<Service>("", "Service")
        .StaticProperty("Instance", [] { return &Service::Instance(); })
        .Method("Later", [](Service& service,
                            std::function<void(std::string)> done) { service.pending = std::move(done); })
        .Method("AddTransform", [](Service& service, std::function<int(int)> transform) {
            service.transforms.push_back(std::move(transform));
        });
    registry.Enum<Suit>("Test", "Suits", {{"Hearts", Suit::Hearts}, {"Spades", Suit::Spades}});
    // HeldBytes reports the size of the string, which lives outside the Lua heap; without it a 1
    // MiB buffer would weigh no more than its small Lua object. Exhaust throws bad_alloc directly,
    // so the failure can be tested without using up memory.
    registry.Class<Buffer>("Test", "Buffer")
        .Static("New", [](int size) { return std::make_shared<Buffer>(static_cast<std::size_t>(size)); })
        .Static("Exhaust", []() -> int { throw std::bad_alloc(); })
        .HeldBytes([](const Buffer& buffer) { return buffer.bytes.size(); });
}

class BindingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The registry outlives the suite, so the exports must not be registered a second time
        // when the suite is run again in the same process.
        if (!BindingRegistry::Instance().Contains<Deck>()) RegisterTestExports(BindingRegistry::Instance());
    }
    // Runs before the fixture's members are destroyed, so the Lua callbacks stored in Service are
    // released while the runtime object still exists.
    void TearDown() override {
        lastDeck.reset();
        nodes.clear();
        Service::Instance() = Service{};
    }

    LuaRuntime runtime;

    // Evaluates one expression by way of the global named result. An assignment to one variable
    // keeps the first value, so functions with several results need their own chunk.
    template <typename T>
    T Eval(const std::string& expression) {
        runtime.DoString("result = " + expression);
        return runtime.Global().Get<T>("result");
    }
    // Returns the message without the traceback. A chunk that raises nothing records a failure and
    // gives an empty string, so the test goes on to its other checks.
    std::string ErrorOf(const std::string& chunk) {
        try {
            runtime.DoString(chunk);
        } catch (const LuaError& error) {
            return error.Message();
        }
        ADD_FAILURE() << "no error from: " << chunk;
        return {};
    }
};

// Host buffers count for the collector, and a host call out of memory fails like a script
// allocation: "not enough memory", then a full collection before the next call.
TEST_F(BindingTest, HostMemoryIsSeenByTheCollector) {
    // Allocates 200 MiB in all, and each buffer is garbage as soon as its iteration ends. Staying
    // below 50 live ones requires collections during the loop itself.
    runtime.DoString("for i = 1, 200 do Host.Test.Buffer.New(1048576) end");
    EXPECT_LT(Buffer::alive, 50) << "dropped buffers were collected in proportion to their size";

    // One small dead buffer makes sure there is something left to collect when the out-of-memory
    // error arrives.
    runtime.DoString("kept = Host.Test.Buffer.New(16) kept = nil");
    ASSERT_GT(Buffer::alive, 0);
    EXPECT_EQ(ErrorOf("Host.Test.Buffer.Exhaust()"), "not enough memory");
    runtime.DoString("x = 1");
    EXPECT_EQ(Buffer::alive, 0) << "the next call collected fully first";
}

TEST_F(BindingTest, StaticFunctionsConvertArgumentsAndResults) {
    EXPECT_EQ(Eval<double>("Host.Test.Deck.Add(1.5, 2)"), 3.5);
    EXPECT_EQ(Eval<std::string>("Host.Test.Deck.Join({'a', 'b', 'c'})"), "a,b,c");
    EXPECT_EQ(Eval<std::string>("Host.Test.Deck.Join({'a', 'b'}, '-')"), "a-b");
    EXPECT_EQ(Eval<int>("Host.Test.Deck.Count({x = 2, y = 5})"), 7);
    // The tuple is spread over two Lua results: 7 / 2 rounds down to 3, and the rest is 4.
    runtime.DoString("low, high = Host.Test.Deck.Halves(7)");
    EXPECT_EQ(runtime.Global().Get<int>("low"), 3);
    EXPECT_EQ(runtime.Global().Get<int>("high"), 4);
    // The function's own result comes first, then the in-out parameters in the order of the
    // signature.
    runtime.DoString("first, rest, count = Host.Test.Deck.Split('abc', nil, 41)");
    EXPECT_EQ(runtime.Global().Get<std::string>("first"), "a");
    EXPECT_EQ(runtime.Global().Get<std::string>("rest"), "bc") << "in-out parameters come back as results";
    EXPECT_EQ(runtime.Global().Get<int>("count"), 42);
}

TEST_F(BindingTest, BadArgumentsAndHostExceptionsBecomeLuaErrors) {
    // Messages name functions without the Host root, and argument numbers leave out self, so the
    // table passed to Describe is #1. 2^40 is a whole number but does not fit a 32-bit int, so it
    // is refused with the same words as 1.5. The last case passes a Deck as self to a Square
    // method by calling it with a dot.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Host.Test.Deck.Add('x', 1)", "bad argument #1 to 'Test.Deck.Add' (number expected, got string)"},
        {"Host.Test.Deck.Narrow(1.5)",
         "bad argument #1 to 'Test.Deck.Narrow' (number has no integer representation)"},
        {"Host.Test.Deck.Narrow(2^40)", "number has no integer representation"},
        {"Host.Test.Deck.Count({1, 2})", "table with string keys expected"},
        {"Host.Test.Deck.Make():Draw(60)", "only 52 cards left"},
        {"Host.Test.Deck.Make().Draw(1)", "use ':' to call methods"},
        {"Host.Test.Deck.Make():Describe({})",
         "bad argument #1 to 'Test.Deck.Describe' (string expected, got table)"},
        {"Host.Test.Deck.Make().isEmpty = true", "property 'isEmpty' of Test.Deck is read-only"},
        {"Host.Test.Deck.Make().nothing = 1", "Test.Deck has no property 'nothing'"},
        {"Host.Test.Geometry.Shape.MakeSquare().Area(Host.Test.Deck.Make())",
         "Test.Geometry.Square expected, got Test.Deck"},
    };
    for (const auto& [chunk, message] : cases) EXPECT_THAT(ErrorOf(chunk), HasSubstr(message)) << chunk;
}

TEST_F(BindingTest, ObjectsMethodsPropertiesFieldsAndEnums) {
    // Follows one deck through every kind of member: drawing 3 of 10 leaves 7, and the label
    // setter changes name, which is why Describe then says 'blue'.
    runtime.DoString(R"(
        local Deck = Host.Test.Deck
        deck = Deck.New('red', 10)
        left = deck:Draw(3)
        deck.label = 'blue'
        deck.trump = Deck.Suit.Spades
        deck.order = {3, 1, 2}
        described = deck:Describe('the ') .. ' ' .. tostring(deck.isEmpty) .. ' ' .. deck.cards
        spades = Host.Test.Suits.Spades
    )");
    EXPECT_EQ(runtime.Global().Get<int>("left"), 7);
    EXPECT_EQ(runtime.Global().Get<std::string>("described"), "the blue false 7");
    EXPECT_EQ(runtime.Global().Get<int>("spades"), 3);
    // The shared_ptr refers to the object the script worked on, so the changes made in Lua are
    // visible here directly.
    auto deck = runtime.Global().Get<std::shared_ptr<Deck>>("deck");
    EXPECT_EQ(deck->name, "blue");
    EXPECT_EQ(deck->trump, Suit::Spades);
    EXPECT_EQ(deck->order, (std::vector<int>{3, 1, 2}));
}

TEST_F(BindingTest, OneLuaObjectPerHostObjectAndSharedOwnership) {
    // The counter is static and may hold destructions from earlier tests.
    Deck::destroyed = 0;
    runtime.DoString(
        "local d = Host.Test.Deck.Make() Host.Test.Deck.Keep(d) same = rawequal(d, Host.Test.Deck.Keep and "
        "d)");
    ASSERT_TRUE(lastDeck);
    // Pushing the same host object twice has to find the Lua object made the first time, or
    // rawequal would see two different values.
    runtime.Global().Set("held", lastDeck);
    runtime.Global().Set("again", lastDeck);
    EXPECT_TRUE(Eval<bool>("rawequal(held, again)"));
    runtime.DoString("held, again = nil, nil");
    // Releases Lua's share of the deck, leaving lastDeck as its last owner. That is why the reset
    // below destroys it at once.
    runtime.CollectGarbage();
    EXPECT_EQ(Deck::destroyed, 0) << "the host still holds it";
    lastDeck.reset();
    EXPECT_EQ(Deck::destroyed, 1);

    runtime.DoString("copy = Host.Test.Deck.Copy(Host.Test.Deck.New('v', 3))");
    EXPECT_EQ(runtime.Global().Get<Deck>("copy").name, "v") << "by-value classes are copied";
    runtime.DoString("copy = nil");
    // Read after Get<Deck> has created and destroyed its own temporary copy, so that the increase
    // below comes from the collector alone.
    const int before = Deck::destroyed;
    runtime.CollectGarbage();
    EXPECT_GT(Deck::destroyed, before) << "Lua's references are released by the collector";
}

TEST_F(BindingTest, ObjectsGetTheirMostDerivedClass) {
    // Both size and Kind are reached through the base class, yet Kind runs the Square override.
    // Area gives 3 * 3 = 9.
    runtime.DoString("s = Host.Test.Geometry.Shape.MakeSquare() s.size = 3 kind, area = s:Kind(), s:Area()");
    EXPECT_EQ(runtime.Global().Get<std::string>("kind"), "square");
    EXPECT_EQ(runtime.Global().Get<double>("area"), 9.0);
    auto shape = runtime.Global().Get<std::shared_ptr<Shape>>("s");
    EXPECT_EQ(Reflect::Get(*shape, "size"), ReflectValue(3.0));
}

TEST_F(BindingTest, WeakHandlesOfDestroyedObjectsRaiseClearErrors) {
    nodes.push_back(std::make_shared<Node>("Card"));
    runtime.DoString("node = Host.Test.Node.Get(0) name = node.name same = Host.Test.Node.Same(node, node)");
    EXPECT_EQ(runtime.Global().Get<std::string>("name"), "Card");
    EXPECT_TRUE(runtime.Global().Get<bool>("same"));

    // First stage: the memory is still there and the flag alone marks the node as dead. Clearing
    // the vector afterwards covers the stage where the object itself is gone.
    nodes[0]->alive = false;
    EXPECT_THAT(ErrorOf("return node.name"), HasSubstr("attempt to use a destroyed Node 'Card'"));
    nodes.clear();  // the memory is gone too
    // The node no longer exists, so its name cannot be read from it; the handle side must have
    // kept 'Card' from before.
    EXPECT_THAT(ErrorOf("return node.name"), HasSubstr("attempt to use a destroyed Node 'Card'"));
    EXPECT_THAT(ErrorOf("Host.Test.Node.Same(node, node)"),
                HasSubstr("bad argument #1 to 'Test.Node.Same' (attempt to use a destroyed Node 'Card')"));
}

TEST_F(BindingTest, CallbacksFromLuaFunctionsDieWithTheRuntime) {
    runtime.DoString(R"(
        got = nil
        local service = Host.Service.Instance
        service:Later(function(text) got = text end)
        service:AddTransform(function(n) return n * 10 end)
    )");
    Service& service = Service::Instance();
    // Calls into Lua from plain host code, with no script call in progress.
    service.pending("done");
    EXPECT_EQ(runtime.Global().Get<std::string>("got"), "done");
    EXPECT_EQ(service.transforms.at(0)(4), 40);

    // Service still holds both functions at this point. They must notice the closed runtime by
    // themselves: the void one returns quietly, and the other gives the default value of its
    // result type, 0.
    runtime.Destroy();
    EXPECT_NO_THROW(service.pending("late")) << "a cut callback does nothing";
    EXPECT_EQ(service.transforms.at(0)(4), 0);
}

// Uses no scripts: Reflect reads the same registration directly, so the writes go through the
// setter, the enum conversion and the list conversion from C++.
TEST_F(BindingTest, ReflectionReadsAndWritesPropertiesByName) {
    Deck deck;
    EXPECT_EQ(Reflect::Get(deck, "cards"), ReflectValue(52));
    Reflect::Set(deck, "label", ReflectValue("named"));
    Reflect::Set(deck, "trump", ReflectValue(3));
    Reflect::Set(deck, "order", ReflectValue(ReflectValue::List{1, 2}));
    EXPECT_EQ(deck.name, "named");
    EXPECT_EQ(deck.trump, Suit::Spades);
    EXPECT_EQ(deck.order, (std::vector<int>{1, 2}));
    // A value of the wrong type and an unknown name both raise invalid_argument, while a read-only
    // property raises logic_error. As invalid_argument derives from logic_error, the check for
    // isEmpty would accept either.
    EXPECT_THROW(Reflect::Set(deck, "cards", ReflectValue("x")), std::invalid_argument);
    EXPECT_EQ(deck.cards, 52) << "a failed write changes nothing";
    EXPECT_THROW(Reflect::Set(deck, "isEmpty", ReflectValue(true)), std::logic_error);
    EXPECT_THROW(Reflect::Get(deck, "missing"), std::invalid_argument);
    EXPECT_EQ(Reflect::PropertyNames(bind::InfoOf<Deck>()),
              (std::vector<std::string>{"label", "isEmpty", "cards", "trump", "order"}));
}

}  // namespace
