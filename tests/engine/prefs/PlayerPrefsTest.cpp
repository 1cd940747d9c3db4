/*
 * Exercises a key-value store kept in an SQLite file: typed reads with defaults, what Save makes
 * durable, and what Open does with a file it cannot use. The fixture opens a store in a temporary
 * folder before each test and closes it afterwards; tests open the same path again to see what the
 * file really holds. Abrupt ends and read-only files are tried in a child process, and the parent
 * judges its wait status. The store and the wall clock are reached through static calls, so a test
 * that fixes the clock also resets it.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <string>

#include "engine/app/WallClock.h"
#include "engine/log/LogSinks.h"
#include "support/ForkedRun.h"
#include "support/TempDir.h"

namespace zef::engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Open(file); }
    void TearDown() override { PlayerPrefs::Close(); }

    // Runs `body` in a child process that ends without any clean-up of its own, the way a
    // crash or a killed app ends; gives how it ended (waitpid status).
    int RunInChild(const std::function<void()>& body) {
        // An SQLite connection must not be carried across a fork, so the parent has none open at
        // that moment. It has to call Open again before it reads what the child left.
        PlayerPrefs::Close();  // the child opens the file itself
        return test::RunForked(body);
    }

    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path file = dir / "prefs.sqlite";
};

TEST_F(PlayerPrefsTest, ValuesHaveOneKindAndDefaults) {
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "玩家");
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家");
    // A read of another kind converts nothing and gives the caller's default: "count" holds the
    // int 3, yet the string read yields "other kind", not "3".
    EXPECT_EQ(PlayerPrefs::GetString("count", "other kind"), "other kind");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    // Setting a key with another kind replaces both value and kind. The int 3 is gone, so the next
    // GetInt falls back to -1 while HasKey stays true.
    PlayerPrefs::SetString("count", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteKey("count");
    // Deleting an absent key has no effect and is no error.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, SavedValuesComeBackExactlyAndUnsavedOnesDoNot) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL and the "end" behind it; converted from a plain literal,
    // the string would stop at the NUL. The quotes and the semicolon would break a statement into
    // which the text was pasted, as key or as value.
    const std::string awkward = "quote ' \" ; DROP TABLE prefs; --\0end"s;
    PlayerPrefs::SetString(awkward, awkward);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefs::SetFloat("third", 1.0f / 3);
    // SQLite turns a NaN bound as a floating-point value into NULL, so NaN needs a check of its
    // own.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetString("KEY_NOW_CANDY_VERSION", "1.0.7");
    PlayerPrefs::Save();
    // An overwrite, a new key and a deletion, all after Save: opening the file again must undo
    // each of the three.
    PlayerPrefs::SetString("KEY_NOW_CANDY_VERSION", "unsaved");
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::DeleteKey("min");

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    // The default of -1 would show here if a float without a fraction had come back as an int.
    EXPECT_EQ(PlayerPrefs::GetFloat("whole", -1), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("KEY_NOW_CANDY_VERSION"), "1.0.7");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    // DeleteAll needs a Save as well before the file forgets its values.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("KEY_NOW_CANDY_VERSION"));
}

TEST_F(PlayerPrefsTest, KilledRightAfterSaveKeepsTheSavedValues) {
    // Signal 0 stands for a child whose body simply returns; the others die by the signal they
    // raise, straight after the unsaved change.
    const auto saveThenDie = [this](int signal) {
        return RunInChild([this, signal] {
            PlayerPrefs::Open(file);
            // The signal number is part of the values, so each round writes something new, and
            // values left by the round before cannot pass for it.
            PlayerPrefs::SetString("SEED_MODLE_KEY", "{\"GameCount\":" + std::to_string(signal) + "}");
            PlayerPrefs::SetInt("signal", signal);
            PlayerPrefs::Save();
            PlayerPrefs::SetInt("signal", -1);  // never saved
            if (signal != 0) raise(signal);
        });
    };
    for (int signal : {0, SIGKILL, SIGABRT}) {
        const int status = saveThenDie(signal);
        if (signal == 0) {
            EXPECT_TRUE(WIFEXITED(status));
        } else {
            EXPECT_TRUE(WIFSIGNALED(status));
        }
        PlayerPrefs::Open(file);
        // Three outcomes can be told apart: the signal number means saved, -1 means that the
        // unsaved change got through, and -2 means that the key is missing.
        EXPECT_EQ(PlayerPrefs::GetInt("signal", -2), signal);
        EXPECT_EQ(PlayerPrefs::GetString("SEED_MODLE_KEY"), "{\"GameCount\":" + std::to_string(signal) + "}");
    }
}

TEST_F(PlayerPrefsTest, WorksInMemoryWithoutAFile) {
    // With no store open, values live in memory and Save returns without an error. TearDown then
    // closes once more, so a repeated Close must do no harm.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_NO_THROW(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// A damaged store must cost its values once, not every later start: it is moved aside for
// whoever wants to look at it, and the app goes on with an empty store.
TEST_F(PlayerPrefsTest, ADamagedStoreIsMovedAsideAndTheAppStartsEmpty) {
    // The long value pushes the file past the 8192 bytes checked below, so bytes 4096 to 8191
    // exist and can be overwritten. The first 4096 bytes, with SQLite's header, stay as they were:
    // the file still looks like a database from its start.
    PlayerPrefs::SetString("name", std::string(20000, 'n'));
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    std::string malformed = test::ReadFile(file);
    ASSERT_GT(malformed.size(), 8192u);
    malformed.replace(4096, 4096, std::string(4096, '\x5a'));  // the table's pages

    // The name of the set-aside file carries the time to the second. A fixed clock and a zero
    // offset make it predictable in any time zone, and make a second move meet a name already
    // taken.
    WallClock::SetNow(std::chrono::system_clock::from_time_t(1773144000));  // 2026-03-10 12:00:00
    WallClock::SetUtcOffset(std::chrono::seconds(0));
    for (const std::string& damaged : {std::string(4096, 'x'), malformed}) {
        SCOPED_TRACE(damaged == malformed ? "malformed" : "not a database");
        // Each round starts from an empty folder, since a copy left by the round before would
        // already hold the expected name.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        dir.Write("prefs.sqlite", damaged);
        // SQLite keeps its write-ahead log and shared index beside the database under these
        // suffixes. Left in place they would be taken for those of the new store, so they have to
        // move along.
        dir.Write("prefs.sqlite-wal", "journal");
        dir.Write("prefs.sqlite-shm", "shared");
        CaptureSink log;

        ASSERT_NO_THROW(PlayerPrefs::Open(file));
        EXPECT_FALSE(PlayerPrefs::HasKey("name"));
        const std::filesystem::path aside = dir / "prefs.sqlite.damaged-20260310-120000";
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
        EXPECT_TRUE(test::ReadFile(aside) == damaged);
        EXPECT_EQ(test::ReadFile(aside.string() + "-wal"), "journal");
        EXPECT_TRUE(std::filesystem::exists(aside.string() + "-shm"));  // SQLite's index, rebuilt
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(aside.string()));

        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Save();
        PlayerPrefs::Open(file);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1) << "the new store works";
        // The store is closed before its file is overwritten. The clock still shows the same
        // second, so the second damaged file finds the first name in use and gets "-2" instead of
        // replacing the older one.
        PlayerPrefs::Close();
        dir.Write("prefs.sqlite", damaged);
        PlayerPrefs::Open(file);
        EXPECT_TRUE(std::filesystem::exists(aside.string() + "-2")) << "an older damaged store is kept";
    }
    WallClock::Reset();
    // A missing folder is not a damaged store: Open throws instead of starting empty.
    EXPECT_THROW(PlayerPrefs::Open(dir / "no" / "such" / "folder.sqlite"), std::runtime_error);
}

// A table "prefs" of another layout (not ours: ours has had one layout from the start) would
// stop every start; it is set aside like a damaged store.
TEST_F(PlayerPrefsTest, AStoreOfAnotherLayoutIsMovedAsideAndTheAppStartsEmpty) {
    // SetUp already opened a store at this path; it is closed and removed so that the table below
    // is made in a new file.
    PlayerPrefs::Close();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Read after the close, when the file has its final content; the set-aside file must match it
    // byte for byte.
    const std::string foreign = test::ReadFile(file);
    WallClock::SetNow(std::chrono::system_clock::from_time_t(1773144000));  // 2026-03-10 12:00:00
    WallClock::SetUtcOffset(std::chrono::seconds(0));
    CaptureSink log;

    ASSERT_NO_THROW(PlayerPrefs::Open(file));
    WallClock::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(test::ReadFile(dir / "prefs.sqlite.damaged-20260310-120000") == foreign);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("has the columns (key, value), not (key, kind, value)"));
    PlayerPrefs::SetInt("after", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

// The store of a read-only data folder still gives its values; each Save() says it cannot
// write. Run as another user when the tests run as root, which may write anything.
TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenIsReadAndEverySaveFails) {
    PlayerPrefs::SetInt("kept", 5);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // The execute bits let another user enter the folder; without them even reading the store
    // would fail.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec);
    const int status = RunInChild([this] {
        // Rights are dropped in the child only, so the parent keeps its own. The child reports by
        // exit code, as failed expectations in a forked process would not reach the parent: each
        // number from 10 to 17 marks one step.
        if (!test::DropRootForReadOnlyFiles()) _exit(10);
        try {
            PlayerPrefs::Open(file);
        } catch (const std::exception&) {
            _exit(11);
        }
        if (PlayerPrefs::GetInt("kept") != 5) _exit(12);
        PlayerPrefs::SetInt("kept", 6);
        // Two attempts, because a failed Save must not count the change as written: the second has
        // to throw as well.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                PlayerPrefs::Save();
                _exit(13);
            } catch (const std::runtime_error& error) {
                if (std::string(error.what()).find("cannot be written") == std::string::npos) _exit(14);
            }
        }
        // A read-only folder without a store starts empty, in the same way.
        try {
            PlayerPrefs::Open(dir / "never-made.sqlite");
        } catch (const std::exception&) {
            _exit(15);
        }
        // Opening another path must not carry over the value 6 that "kept" still had in memory.
        if (PlayerPrefs::HasKey("kept")) _exit(16);
        try {
            PlayerPrefs::Save();
            _exit(17);
        } catch (const std::runtime_error&) {
        }
        _exit(0);
    });
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    // WEXITSTATUS has a meaning only after a normal exit, hence the ASSERT.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zef::engine
