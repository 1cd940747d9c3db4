#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <functional>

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
        PlayerPrefs::Close();  // the child opens the file itself
        const pid_t child = fork();
        if (child == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    test::TempDir dir;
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
    EXPECT_EQ(PlayerPrefs::GetString("count", "other kind"), "other kind");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    PlayerPrefs::SetString("count", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteKey("count");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, SavedValuesComeBackExactlyAndUnsavedOnesDoNot) {
    using namespace std::string_literals;
    const std::string awkward = "quote ' \" ; DROP TABLE prefs; --\0end"s;
    PlayerPrefs::SetString(awkward, awkward);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefs::SetFloat("third", 1.0f / 3);
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetString("KEY_NOW_CANDY_VERSION", "1.0.7");
    PlayerPrefs::Save();
    PlayerPrefs::SetString("KEY_NOW_CANDY_VERSION", "unsaved");
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::DeleteKey("min");

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole", -1), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("KEY_NOW_CANDY_VERSION"), "1.0.7");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("KEY_NOW_CANDY_VERSION"));
}

TEST_F(PlayerPrefsTest, KilledRightAfterSaveKeepsTheSavedValues) {
    const auto saveThenDie = [this](int signal) {
        return RunInChild([this, signal] {
            PlayerPrefs::Open(file);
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
        EXPECT_EQ(PlayerPrefs::GetInt("signal", -2), signal);
        EXPECT_EQ(PlayerPrefs::GetString("SEED_MODLE_KEY"), "{\"GameCount\":" + std::to_string(signal) + "}");
    }
}

TEST_F(PlayerPrefsTest, WorksInMemoryWithoutAFile) {
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_NO_THROW(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, AFileThatIsNoDatabaseIsAnErrorAndStaysUntouched) {
    PlayerPrefs::Close();
    const auto bad = dir.Write("bad.sqlite", std::string(4096, 'x'));
    EXPECT_THROW(PlayerPrefs::Open(bad), std::runtime_error);
    EXPECT_EQ(test::ReadFile(bad), std::string(4096, 'x'));
    EXPECT_THROW(PlayerPrefs::Open(dir / "no" / "such" / "folder.sqlite"), std::runtime_error);
    PlayerPrefs::SetInt("after failure", 1);
    EXPECT_NO_THROW(PlayerPrefs::Save());
}

}  // namespace
}  // namespace zef::engine
