#pragma once
// A device for the hot-update flow: built-in resources with a build and a base configuration,
// a persistent data folder for the candy and its download, an Android native side that
// answers the free storage and records analytics events, and the settings store in memory
// (in a file for KilledStartTest, whose starts run in child processes).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/android/NativeSide.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/prefs/PlayerPrefs.h"
#include "util/BuildConfig.h"
#include "hotupdate/CandyFiles.h"
#include "hotupdate/HotCandyManager.h"
#include "res/ResKitUtil.h"
#include "sdk/SDKBridge.h"
#include "support/TempDir.h"
#include "util/MD5.h"
#include "util/PerfTool.h"

namespace zef::test {

// One content version: its files (without the configuration, which it adds) as a packed
// candy lists them.
struct CandyVersion {
    std::string version;
    std::map<std::string, std::string> files;
    bool complete = true;

    std::string ConfigText() const {
        return nlohmann::json{{"version", version}, {"complete", complete}, {"cloudPackages", {"lua"}}}
            .dump();
    }
    std::map<std::string, std::string> AllFiles() const {
        auto all = files;
        all["resources_config.json"] = ConfigText();
        return all;
    }
    std::string ManifestText() const {
        auto list = nlohmann::json::array();
        for (const auto& [name, bytes] : AllFiles())
            list.push_back({{"Name", name}, {"Md5", *MD5::GetStringMd5(bytes)}, {"Size", bytes.size()}});
        return nlohmann::json{{"DataList", list}}.dump();
    }
};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Analytics events sent, as "name data".
inline std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (const auto& call : engine::NativeSide::calls())
        if (call.method == "onEvent")
            events.push_back(std::get<std::string>(call.args[0]) + " " + std::get<std::string>(call.args[1]));
    return events;
}

class HotCandyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::SetRoot(dir / "Resources");
        engine::Application::SetStreamingAssetsPath((dir / "StreamingAssets").string());
        engine::Application::SetPersistentDataPath((dir / "data").string());
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::NativeSide::Reset();
        engine::NativeSide::SetHandler("com.plexa.hostside.NativeManager", "getROMAvailableSize",
                                       [this](const engine::NativeCall&) {
                                           std::int64_t answer = freeMB.front();
                                           if (freeMB.size() > 1) freeMB.pop_front();
                                           return engine::NativeResult(answer);
                                       });
        engine::NativeSide::SetHandler("com.plexa.hostside.AnalyticsBridge", "onEvent",
                                       [](const engine::NativeCall&) { return engine::NativeResult(); });
        SDKBridge::Instance()->InitSDK();
        engine::PlayerPrefs::Close();
        SetBuild(R"({"pkgType":1})");
        dir.Write("Resources/resources_config.json", R"({"version":"1.0.0","complete":true})");
        HotCandyManager::isMissCandy = false;
        ResKitUtil::isCandyRes = false;
        PerfTool::Reset();
    }
    void TearDown() override {
        BuildConfig::Instance()->Dispose();
        engine::NativeSide::Reset();
        engine::PlayerPrefs::Close();
        engine::Resources::SetRoot({});
        engine::Application::Reset();
        ResKitUtil::isCandyRes = false;
        HotCandyManager::isMissCandy = false;
        PerfTool::Reset();
    }

    void SetBuild(const std::string& buildConfig) {
        dir.Write("Resources/build_config.json", buildConfig);
        BuildConfig::Instance()->Dispose();
    }

    std::filesystem::path candy() const { return ResKitUtil::CandyPath(); }
    std::filesystem::path down() const { return ResKitUtil::CandyDownPath(); }

    static void WriteFiles(const std::filesystem::path& folder,
                           const std::map<std::string, std::string>& files) {
        for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
    }
    void WriteCandy(const CandyVersion& content) const {
        WriteFiles(candy(), content.AllFiles());
        WriteBytes(candy() / "project.manifest", content.ManifestText());
    }
    // A completed download of `next`: its manifest, and the files that differ from `current`
    // (all of them without a current candy).
    void WriteDownload(const CandyVersion& next, const CandyVersion* current) const {
        std::map<std::string, std::string> files;
        for (const auto& [name, bytes] : next.AllFiles()) {
            const auto old = current ? current->AllFiles() : std::map<std::string, std::string>{};
            auto found = old.find(name);
            if (found == old.end() || found->second != bytes) files[name] = bytes;
        }
        WriteFiles(down(), files);
        WriteBytes(down() / "project.manifest", next.ManifestText());
    }

    // The flow's own info lines ("[HotCandy]", "[PerfTool]" and the free-space line).
    std::vector<std::string> FlowLines() const {
        std::vector<std::string> lines;
        for (const auto& message : log.messages()) {
            const std::string& text = message.message;
            if (message.type == engine::LogType::Info &&
                (text.starts_with("[HotCandy]") || text.starts_with("[PerfTool]") || text.starts_with("**")))
                lines.push_back(text);
        }
        return lines;
    }

    TempDir dir;
    engine::CaptureSink log;
    std::deque<std::int64_t> freeMB{5000};
};

inline bool HoldsExactly(const std::filesystem::path& folder, const CandyVersion& content) {
    for (const auto& [name, bytes] : content.AllFiles())
        if (!std::filesystem::exists(folder / name) || ReadFile(folder / name) != bytes) return false;
    return true;
}

// Starts in a child process that a step hook ends at the k-th file operation of the move,
// leaving what a kill there leaves. The settings store is a file, so both processes see it.
class KilledStartTest : public HotCandyTest {
  protected:
    void SetUp() override {
        HotCandyTest::SetUp();
        std::filesystem::create_directories(prefs().parent_path());
        engine::PlayerPrefs::Open(prefs());
    }

    std::filesystem::path prefs() const { return dir / "data/prefs.sqlite"; }

    // Exit code 3 when the child was stopped at operation `k`, 0 when the move had fewer.
    // The settings store is closed across the fork: each process opens the file itself.
    int MoveKilledAt(int k) const {
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
        const pid_t child = fork();
        if (child == 0) {
            engine::PlayerPrefs::Open(prefs());
            int step = 0;
            CandyFiles::SetStepHook([&](std::string_view, const std::filesystem::path&) {
                if (step++ == k) _exit(3);
            });
            HotCandyManager::CheckStartGame();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        engine::PlayerPrefs::Open(prefs());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace zef::test
