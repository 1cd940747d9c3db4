/*
 * Calls made through NativeClass are answered by handlers set in NativeSide under a class and
 * method name, and each test checks the answer, the recorded call and the log line. In the other
 * direction, NativeSide queues texts addressed to a game object by name, and a Player step hands
 * them to that object's receiver. Handlers, records and waiting messages are static state, so they
 * outlive a test unless reset. A handler must be set before its call, and a message needs a later
 * frame to arrive.
 */
#include "engine/android/NativeSide.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/android/NativeClass.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"

namespace zef::engine {
namespace {

// Reset runs on both sides of a test: before it against leftovers, after it so that its handlers
// can't answer elsewhere. The sink is a member, so it listens from before SetUp until after
// TearDown.
class NativeSideTest : public ::testing::Test {
  protected:
    void SetUp() override { NativeSide::Reset(); }
    void TearDown() override { NativeSide::Reset(); }
    CaptureSink log;
};

TEST_F(NativeSideTest, CallsAreAnsweredRecordedAndLoggedOnOneLine) {
    // std::get throws if the first argument isn't held as a std::string, so a wrongly converted
    // argument ends in an error, not in a wrong greeting.
    NativeSide::SetHandler("com.x.Bridge", "greet", [](const NativeCall& call) -> NativeResult {
        return "hi " + std::get<std::string>(call.args[0]);
    });
    // The answer is beyond 32 bits: narrowed to them on the way, 5000000000 would come back as
    // 705032704.
    NativeSide::SetHandler("com.x.Bridge", "free",
                           [](const NativeCall&) { return std::int64_t{5'000'000'000}; });
    NativeSide::SetHandler("com.x.Bridge", "poke", [](const NativeCall&) { return std::string("ignored"); });
    const NativeClass bridge("com.x.Bridge");

    // The answer must come back with its quote and line break as they were; escaping belongs to
    // the log line alone.
    EXPECT_EQ(bridge.CallStatic<std::string>("greet", {std::string("a\"b\nc"), std::int32_t{-4}, true}),
              "hi a\"b\nc");
    EXPECT_EQ(bridge.CallStatic<std::int64_t>("free"), 5'000'000'000);
    bridge.CallStatic("poke", {ScriptValue{std::any(3), "table"}});  // a result for a void call is dropped

    ASSERT_EQ(NativeSide::calls().size(), 3u);
    EXPECT_EQ(NativeSide::calls()[0].resultKind, NativeResultKind::String);
    // The handler did return a string, yet the record says None, because the caller asked for no
    // result.
    EXPECT_EQ(NativeSide::calls()[2].resultKind, NativeResultKind::None);
    ASSERT_EQ(log.messages().size(), 3u);
    // Quotes and line breaks are escaped, so one call stays one line.
    EXPECT_EQ(log.messages()[0].message,
              R"([Native] com.x.Bridge.greet("a\"b\nc", -4, true) -> "hi a\"b\nc")");
    EXPECT_EQ(log.messages()[1].message, "[Native] com.x.Bridge.free() -> 5000000000");
    // A script value is logged by its label, bare and without quotes, and a void call has no arrow
    // part.
    EXPECT_EQ(log.messages()[2].message, "[Native] com.x.Bridge.poke(table)");
    EXPECT_EQ(log.Count(LogType::Info), 3u);
}

TEST_F(NativeSideTest, LongTextArgumentsAreLoggedCutWithTheirSize) {
    NativeSide::SetHandler("com.x.Bridge", "store", [](const NativeCall&) { return NativeResult{}; });
    // 16 * 1048576 = 16777216 bytes, the size the log line has to name.
    const std::string big(16u << 20, 'a');
    // The second text is exactly as long as the limit. That is the edge case: it is logged whole,
    // with no dots and no size.
    NativeClass("com.x.Bridge").CallStatic("store", {big, std::string(kMaxLoggedText, 'b')});
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].message, "[Native] com.x.Bridge.store(\"" + std::string(kMaxLoggedText, 'a') +
                                             "...\" (16777216 bytes), \"" + std::string(kMaxLoggedText, 'b') + "\")");
    EXPECT_EQ(std::get<std::string>(NativeSide::calls()[0].args[0]).size(), big.size()) << "the call gets it whole";
}

TEST_F(NativeSideTest, FailuresAreRaisedInTheCaller) {
    // Answers with a number where a case below asks for a bool. The 1 is refused, not converted to
    // true.
    NativeSide::SetHandler("com.x.Bridge", "flag", [](const NativeCall&) { return std::int32_t{1}; });
    NativeSide::SetHandler("com.x.Bridge", "boom", [](const NativeCall&) -> NativeResult {
        throw std::runtime_error("service down");
    });
    const NativeClass bridge("com.x.Bridge");
    // Each case pairs a part of the expected message with the call that raises it. The second asks
    // for a method that exists under another class, so the lookup must go by both names.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no native method missing in class com.x.Bridge", [&] { bridge.CallStatic("missing"); }},
        {"no native method flag in class com.x.Other",
         [] { NativeClass("com.x.Other").CallStatic<bool>("flag"); }},
        {"answered 1 where a Boolean result was expected", [&] { bridge.CallStatic<bool>("flag"); }},
        {"service down", [&] { bridge.CallStatic("boom"); }},
    };
    for (const auto& [message, call] : cases) {
        SCOPED_TRACE(message);
        // NativeError alone is caught, so the handler's runtime_error has to reach the caller as
        // that type with its text kept. Another type would escape and fail the test.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const NativeError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // Failed calls are recorded and logged too, with the reason.
    EXPECT_EQ(NativeSide::calls().size(), 4u);
    EXPECT_TRUE(log.Contains("[Native] com.x.Bridge.boom() failed: service down"));
}

// A receiver that keeps what it was sent and fails on "fail".
class Receiver : public Component, public NativeMessageReceiver {
  public:
    std::vector<std::string> received;
    // Returning false says that the method is unknown here, which ends in a "has no method" log
    // line. A throw is logged as an exception.
    bool ReceiveNativeMessage(std::string_view method, const std::string& text) override {
        if (method != "Take") return false;
        if (text == "fail") throw std::runtime_error("receiver failed");
        received.push_back(text);
        return true;
    }
};

TEST_F(NativeSideTest, MessagesArriveBetweenFramesAndOnlyAtObjectsThatExist) {
    Player player;
    NativeSide::SendMessage("Messenger", "Take", "too early");  // no such object at the next frame
    player.Step(1.0 / 60);
    EXPECT_EQ(NativeSide::pendingMessages(), 0u);
    EXPECT_TRUE(log.Contains("message Take lost"));

    auto* receiver = player.world().CreateGameObject("Messenger")->AddComponent<Receiver>();
    // "fail" stands between two good messages to show that a throwing receiver doesn't hold back
    // the next one. The texts arrive in the order they were sent.
    NativeSide::SendMessage("Messenger", "Take", "one");
    NativeSide::SendMessage("Messenger", "Take", "fail");
    NativeSide::SendMessage("Messenger", "Take", "two");
    NativeSide::SendMessage("Messenger", "Other", "x");
    EXPECT_TRUE(receiver->received.empty());  // not during the frame that sent them
    player.Step(1.0 / 60);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"one", "two"}));
    // Just the throw counts as an exception; the lost message and the unknown method are logged
    // under other types.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("has no method Other"));

    // Timed messages wait for their frame; one for a frame already begun comes at the next.
    NativeSide::SendMessageAtFrame(5, "Messenger", "Take", "at five");
    // Two frames have run, so frame 1 is past. "late" therefore arrives at frame 3, ahead of "at
    // five", which was queued before it.
    NativeSide::SendMessageAtFrame(1, "Messenger", "Take", "late");
    player.Step(1.0 / 60);  // frame 3
    EXPECT_EQ(receiver->received.back(), "late");
    player.Step(1.0 / 60);
    // Frame 4 brings nothing new: "one", "two" and "late" are still the three texts.
    EXPECT_EQ(receiver->received.size(), 3u);
    player.Step(1.0 / 60);  // frame 5
    EXPECT_EQ(receiver->received.back(), "at five");
}

}  // namespace
}  // namespace zef::engine
