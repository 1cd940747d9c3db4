/*
 * Covers a JSON file that supplies canned answers to native calls and messages timed by frame. The
 * text is parsed first, where a fault throws a NativeAnswersError, and a parsed file takes effect
 * once Install is called. From then on NativeClass calls get their results from it, and stepping a
 * Player releases its messages. Handlers and pending messages are static state of NativeSide, so a
 * test that uses them has to reset it.
 */
#include "engine/android/NativeAnswersFile.h"

#include <gtest/gtest.h>

#include "engine/android/NativeClass.h"
#include "engine/android/NativeSide.h"
#include "engine/loop/Player.h"
#include "support/TempDir.h"

namespace zef::engine {
namespace {

TEST(NativeAnswersFile, AMalformedFileIsOneErrorNamingTheFileAndThePlace) {
    // Pairs a file's text with a part of the error it must give. Several numbers sit just past a
    // limit: 1e999 overflows a double and already fails in the JSON parser, 9223372036854775808 is
    // one more than a signed 64-bit integer holds, and 18446744073709551615 would turn into -1 if
    // the frame were cast to a signed type.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {R"({"answers":[{"class":"c","method":"m","result":1e999}]})", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"answer":[]})", R"(unknown key "answer")"},
        {R"({"answers":{}})", "answers: must be an array"},
        {R"({"answers":[{"method":"m"}]})", R"(answers[0]: "class" is missing)"},
        {R"({"answers":[{"class":"c","method":7}]})", R"(answers[0]: "method" must be a string)"},
        {R"({"answers":[{"class":"","method":"m"}]})", "must not be empty"},
        {R"({"answers":[{"class":"c","method":"m","reslt":1}]})", R"(answers[0]: unknown key "reslt")"},
        {R"({"answers":[{"class":"c","method":"m","result":1,"result":2}]})", R"("result" is given twice)"},
        {R"({"answers":[{"class":"c","method":"m","result":1,"error":"e"}]})", "give one of"},
        {R"({"answers":[{"class":"c","method":"m","results":[]}]})", "non-empty array"},
        {R"({"answers":[{"class":"c","method":"m","results":[1,2.5]}]})",
         "answers[0].results[1]: a result must be"},
        {R"({"answers":[{"class":"c","method":"m","result":{}}]})", "a result must be"},
        {R"({"answers":[{"class":"c","method":"m","result":9223372036854775808}]})", "a result must be"},
        {R"({"messages":[{"frame":0,"object":"o","method":"m","text":"t"}]})",
         R"(messages[0]: "frame" must be a whole number from 1)"},
        {R"({"messages":[{"frame":18446744073709551615,"object":"o","method":"m","text":"t"}]})",
         R"(messages[0]: "frame" must be a whole number from 1)"},
        {R"({"messages":[{"frame":3,"object":"o","method":"m"}]})", R"(messages[0]: "text" is missing)"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        try {
            NativeAnswersFile::Parse(text, "answers.json");
            // Reached when Parse did not throw. This records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const NativeAnswersError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with("native answers file 'answers.json': ")) << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message;
            // The message must stay on one line even though it may carry text from the JSON
            // parser.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    test::TempDir dir;
    // A file that cannot be found gives the same error type as a malformed one, so a caller needs
    // a single catch.
    EXPECT_THROW(NativeAnswersFile::Load(dir / "absent.json"), NativeAnswersError);
}

TEST(NativeAnswersFile, AnswersOverrideHandlersAndMessagesWaitForTheirFrame) {
    // Clears what an earlier test may have left in the shared state. The reset at the end does the
    // same for the tests that follow.
    NativeSide::Reset();
    NativeSide::SetHandler("c", "name", [](const NativeCall&) { return std::string("built-in"); });
    // The file has no answer for this method, so the handler must survive the install.
    NativeSide::SetHandler("c", "kept", [](const NativeCall&) { return true; });
    const auto file = NativeAnswersFile::Parse(R"({
        "answers": [
            {"class": "c", "method": "name", "result": "from file"},
            {"class": "c", "method": "free", "results": [300, 5000000000]},
            {"class": "c", "method": "count", "result": 3000000000},
            {"class": "c", "method": "send"},
            {"class": "c", "method": "track", "error": "analytics offline"}
        ],
        "messages": [{"frame": 2, "object": "Nobody", "method": "CallLuaMsg", "text": "x = 1"}]
    })",
                                               "answers.json");
    Player player;
    // Installed after the handlers, so the answer for "name" replaces the one set above.
    file.Install();
    const NativeClass c("c");
    EXPECT_EQ(c.CallStatic<std::string>("name"), "from file");
    EXPECT_TRUE(c.CallStatic<bool>("kept"));
    // The listed results are handed out in order, one per call. The second, 5000000000, needs more
    // than 32 bits.
    EXPECT_EQ(c.CallStatic<std::int64_t>("free"), 300);
    EXPECT_EQ(c.CallStatic<std::int64_t>("free"), 5'000'000'000);
    EXPECT_EQ(c.CallStatic<std::int64_t>("free"), 5'000'000'000);    // the last result repeats
    EXPECT_THROW(c.CallStatic<std::int32_t>("count"), NativeError);  // out of 32-bit range
    EXPECT_THROW(c.CallStatic<std::string>("free"), NativeError);    // not a string
    // An entry with neither a result nor an error still answers a call that expects no value.
    EXPECT_NO_THROW(c.CallStatic("send"));
    EXPECT_THROW(c.CallStatic("track"), NativeError);

    // The message is due in frame 2, so it is still pending after the first step and gone after
    // the second.
    EXPECT_EQ(NativeSide::pendingMessages(), 1u);
    player.Step(1.0 / 60);
    EXPECT_EQ(NativeSide::pendingMessages(), 1u);
    player.Step(1.0 / 60);
    // The test creates no object called Nobody, so a message leaves the queue when it is due even
    // if nothing receives it.
    EXPECT_EQ(NativeSide::pendingMessages(), 0u);
    NativeSide::Reset();
}

}  // namespace
}  // namespace zef::engine
