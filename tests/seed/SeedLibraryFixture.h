/*
 * Puts the seed library into a known state before a test and clears it again afterwards, because
 * its hooks, clock and settings store are static and outlive a single test. The hooks look up
 * packaged and constant at the moment they are called, so a test changes those fields before the
 * library reads them and checks loadedFiles, events and log afterwards. ItemJson and ConfigJson
 * build the text that goes into packaged.
 */
#pragma once
// A fresh deal-seed library per test: a player, a persistent data folder, an in-memory
// settings store, a fixed clock at UTC+8, hooks that serve packaged texts from a map and
// record the analytics events, and a capture of the log.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/WallClock.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/prefs/PlayerPrefs.h"
#include "seed/SeedConfigModel.h"
#include "seed/SeedSystem.h"
#include "support/TempDir.h"

namespace zef::seed::test {

// 2024-03-10 12:00:00 at UTC+8.
constexpr std::int64_t kNoon = 1710043200;

// Nothing is escaped, so an id or card string must hold no quote or backslash. ItemJson("a", "AB",
// 1, 1) gives {"seed_id":"a","draw_sort":"AB","draw_type":1,"seed_tep":1}.
inline std::string ItemJson(const std::string& id, const std::string& cards, int type, int difficulty) {
    return R"({"seed_id":")" + id + R"(","draw_sort":")" + cards + R"(","draw_type":)" +
           std::to_string(type) + R"(,"seed_tep":)" + std::to_string(difficulty) + "}";
}

inline std::string ConfigJson(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? "," : "") + items[i];
    return text + "]";
}

class SeedLibraryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SeedSystem::ResetForTesting();
        zef::engine::PlayerPrefs::Close();
        zef::engine::Application::SetPersistentDataPath(dir.path().string());
        SetClock(kNoon);
        zef::engine::WallClock::SetUtcOffset(std::chrono::hours(8));
        packaged["solitaire_seed_version"] = R"({"md5":"0123","version":"1.0.3"})";
        packaged["solitaire_seed_config"] = "[]";
        // The name is recorded before the lookup, so a request for a text that packaged lacks
        // still shows in loadedFiles; at() then throws std::out_of_range.
        SeedSystem::LoadTextFileFunc = [this](const std::string& name) {
            loadedFiles.push_back(name);
            return packaged.at(name);
        };
        SeedSystem::GetConstantFunc = [this](const std::string& key) {
            return key == "seed_computer" ? constant : "";
        };
        SeedSystem::TaEventFunc = [this](const std::string& name, const std::string& data) {
            events.emplace_back(name, data);
        };
    }
    // The hooks hold a pointer to this fixture, so they must be dropped before it is destroyed.
    void TearDown() override {
        SeedSystem::ResetForTesting();
        zef::engine::PlayerPrefs::Close();
        zef::engine::WallClock::Reset();
        zef::engine::Application::Reset();
    }

    static void SetClock(std::int64_t unixSeconds) {
        zef::engine::WallClock::SetNow(std::chrono::system_clock::from_time_t(unixSeconds));
    }

    zef::test::TempDir dir;
    zef::engine::Player player;
    zef::engine::CaptureSink log;
    std::map<std::string, std::string> packaged;
    std::string constant = "1|100-25;25;25;25";
    std::vector<std::string> loadedFiles;
    std::vector<std::pair<std::string, std::string>> events;
};

}  // namespace zef::seed::test
