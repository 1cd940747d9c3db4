/*
 * Checks how a message travels from the EngineLog calls to the listeners, and how FormatLogLine
 * turns it into text. CaptureSink and FileSink listen from construction to destruction, so blocks
 * set how long they hear messages. Plain listeners are added by hand and removed by id. EngineLog
 * is reached through static calls and outlives a single test, so a listener left behind would
 * still be called later, with references to locals that are gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/EngineLog.h"
#include "engine/log/LogSinks.h"
#include "engine/log/TracedException.h"
#include "support/TempDir.h"

namespace zef::engine {
namespace {

// Seven calls give six messages, because a null exception_ptr logs nothing. The order of the calls
// is the order of the captured messages.
TEST(EngineLog, EachLevelReachesListenersWithItsType) {
    CaptureSink capture;
    EngineLog::Info("i");
    EngineLog::Warning("w");
    EngineLog::Error("e");
    EngineLog::Assert("a");
    EngineLog::Exception(std::runtime_error("boom"));
    // An int has no what(), so the log falls back to "unknown exception".
    EngineLog::Exception(std::make_exception_ptr(42));
    EngineLog::Exception(std::exception_ptr{});

    ASSERT_EQ(capture.messages().size(), 6u);
    EXPECT_EQ(capture.messages()[0].type, LogType::Info);
    EXPECT_EQ(capture.messages()[1].type, LogType::Warning);
    EXPECT_EQ(capture.messages()[2].type, LogType::Error);
    EXPECT_EQ(capture.messages()[3].type, LogType::Assert);
    EXPECT_EQ(capture.messages()[4].type, LogType::Exception);
    EXPECT_EQ(capture.messages()[4].message, "boom");
    EXPECT_EQ(capture.messages()[5].message, "unknown exception");
    EXPECT_EQ(capture.Count(LogType::Exception), 2u);
    // Contains matches part of a message: "oo" is found in "boom".
    EXPECT_TRUE(capture.Contains("oo"));
    capture.Clear();
    EXPECT_TRUE(capture.messages().empty());
}

// A script error: what() has the message and the trace; the log keeps them apart.
class ScriptError : public std::runtime_error, public TracedException {
  public:
    // what() joins message and trace with a newline, so logging what() as it stands would put the
    // trace into the message field.
    ScriptError() : std::runtime_error("bad move\nstack traceback:\n\tgame.lua:3") {}
    const std::string& Message() const override { return mMessage; }
    const std::string& Traceback() const override { return mTrace; }

  private:
    std::string mMessage = "bad move";
    std::string mTrace = "stack traceback:\n\tgame.lua:3";
};

TEST(EngineLog, AnExceptionWithItsOwnTraceIsLoggedWithTheTraceApart) {
    CaptureSink capture;
    // An exception_ptr hides the static type, so the log has to discover the TracedException base
    // at run time.
    EngineLog::Exception(std::make_exception_ptr(ScriptError()));
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].message, "bad move");
    EXPECT_EQ(capture.messages()[0].stackTrace, "stack traceback:\n\tgame.lua:3");
    EXPECT_EQ(FormatLogLine(capture.messages()[0]), "Exception: bad move\nstack traceback:\n\tgame.lua:3");
}

// A text from a script or the network cannot forge a line of its own or drive the terminal.
TEST(EngineLog, LinesEscapeControlCharacters) {
    // Newlines in a message become the two characters \n, while newlines in the stack trace stay
    // real line breaks. Tabs and UTF-8 bytes pass unchanged in both; other control bytes turn into
    // \r or \x escapes. Info lines get no type prefix.
    const std::vector<std::pair<LogMessage, std::string>> cases = {
        {{LogType::Info, "https://x.test/\n[Update] downloading 9.9.9 (forged)", ""},
         "https://x.test/\\n[Update] downloading 9.9.9 (forged)"},
        {{LogType::Warning, "red \x1b[31mtext\r\x7f\x01", ""}, "Warning: red \\x1b[31mtext\\r\\x7f\\x01"},
        {{LogType::Info, "tab\tand \xe4\xb8\xad stay", ""}, "tab\tand \xe4\xb8\xad stay"},
        {{LogType::Error, "bad\nmove", "stack traceback:\n\tgame\x1b.lua:3"},
         "Error: bad\\nmove\nstack traceback:\n\tgame\\x1b.lua:3"},
    };
    for (const auto& [message, line] : cases) EXPECT_EQ(FormatLogLine(message), line) << message.message;
}

TEST(EngineLog, SinkStopsListeningWhenDestroyed) {
    CaptureSink outer;
    {
        CaptureSink inner;
        EngineLog::Info("both");
        EXPECT_EQ(inner.messages().size(), 1u);
    }
    EngineLog::Info("outer only");
    EXPECT_EQ(outer.messages().size(), 2u);
}

TEST(EngineLog, ListenersMayChangeTheListWhileAMessageIsDelivered) {
    int removedCalls = 0;
    int addedCalls = 0;
    // Both ids are captured by reference because they are assigned after the first listener's
    // lambda has been built.
    EngineLog::ListenerId second = 0;
    EngineLog::ListenerId added = 0;
    const auto first = EngineLog::AddListener([&](const LogMessage&) {
        // The first listener was added earlier, so it runs before the second and removes it ahead
        // of its turn. On message "two" the id is already gone, and removing it again must do no
        // harm.
        EngineLog::RemoveListener(second);
        // Zero stands for "not added yet"; without this test message "two" would add another
        // listener whose id overwrites the first one, which could then not be removed.
        if (added == 0) added = EngineLog::AddListener([&](const LogMessage&) { ++addedCalls; });
    });
    second = EngineLog::AddListener([&](const LogMessage&) { ++removedCalls; });

    EngineLog::Info("one");
    EXPECT_EQ(removedCalls, 0) << "removed during delivery, so not called";
    EXPECT_EQ(addedCalls, 0) << "added during delivery, so it waits for the next message";
    EngineLog::Info("two");
    EXPECT_EQ(addedCalls, 1);

    EngineLog::RemoveListener(first);
    EngineLog::RemoveListener(added);
}

TEST(EngineLog, ListenerRemovingItselfAndThrowingListenerLeaveOthersServed) {
    CaptureSink capture;
    EngineLog::ListenerId self = 0;
    // The lambda needs its own id, which is known once AddListener has returned, hence the capture
    // by reference.
    self = EngineLog::AddListener([&](const LogMessage&) { EngineLog::RemoveListener(self); });
    const auto thrower = EngineLog::AddListener([](const LogMessage&) { throw std::runtime_error("x"); });
    EngineLog::Info("a");
    EngineLog::Info("b");
    // Exactly two messages means that the exception neither escaped from Info nor reached the
    // capture as a message of its own.
    EXPECT_EQ(capture.messages().size(), 2u);
    EngineLog::RemoveListener(thrower);
}

TEST(EngineLog, ListenerThatLogsDoesNotRecurseForever) {
    int calls = 0;
    const auto echo = EngineLog::AddListener([&](const LogMessage&) {
        ++calls;
        EngineLog::Info("echo");
    });
    EngineLog::Info("start");
    EXPECT_GT(calls, 0);
    // Loose bounds: the listener has to be called, but the exact point where nested logging is cut
    // off is left open.
    EXPECT_LT(calls, 10);
    EngineLog::RemoveListener(echo);
}

TEST(EngineLog, FileSinkAppendsFormattedLines) {
    test::TempDir dir;
    const auto path = dir / "log.txt";
    {
        // The block ends the first sink before the second opens the same path, so the final text
        // shows that opening a file keeps what it already holds.
        FileSink sink(path);
        EngineLog::Info("hello");
        // Write takes a whole message, including a trace, which lands on a line of its own after
        // the message.
        EngineLog::Write({LogType::Error, "bad", "at frame 1"});
    }
    {
        FileSink again(path);
        EngineLog::Warning("later");
    }
    EXPECT_EQ(test::ReadFile(path), "hello\nError: bad\nat frame 1\nWarning: later\n");
    // The parent directory does not exist; the constructor reports that by throwing and does not
    // create it.
    EXPECT_THROW(FileSink(dir / "missing" / "log.txt"), std::runtime_error);
}

}  // namespace
}  // namespace zef::engine
