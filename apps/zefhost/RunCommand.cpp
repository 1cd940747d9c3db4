// `zefhost run CONTENT`: plays a content build headless, frame by frame, through the app
// shell, until the scripts quit or the frame limit is reached.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "seed/SeedSetting.h"
#include "shell/HostExports.h"
#include "shell/Main.h"

namespace zef::app {
namespace {

namespace fs = std::filesystem;
using engine::RuntimePlatform;

struct RunOptions {
    std::string content;
    std::int64_t frames = 0;
    bool realtime = false;
    std::string data;
    std::string platform = "linux";
    std::string screen = "640x1136";
    std::string seedCdn;
    std::string input;
};

RuntimePlatform ParsePlatform(const std::string& name) {
    static const std::map<std::string, RuntimePlatform> platforms = {
        {"android", RuntimePlatform::Android},    {"ios", RuntimePlatform::IPhonePlayer},
        {"editor", RuntimePlatform::LinuxEditor}, {"windows", RuntimePlatform::WindowsPlayer},
        {"osx", RuntimePlatform::OSXPlayer},      {"linux", RuntimePlatform::LinuxPlayer},
    };
    auto found = platforms.find(name);
    if (found == platforms.end()) throw std::invalid_argument("unknown platform '" + name + "'");
    return found->second;
}

std::pair<int, int> ParseScreen(const std::string& text) {
    auto x = text.find('x');
    std::size_t widthEnd = 0, heightEnd = 0;
    try {
        if (x == std::string::npos) throw std::invalid_argument(text);
        int width = std::stoi(text.substr(0, x), &widthEnd);
        int height = std::stoi(text.substr(x + 1), &heightEnd);
        if (widthEnd == x && heightEnd == text.size() - x - 1 && width > 0 && height > 0)
            return {width, height};
    } catch (const std::logic_error&) {
    }
    throw std::invalid_argument("--screen wants WIDTHxHEIGHT, got '" + text + "'");
}

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return (fs::path(xdg) / "zefhost").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / "zefhost").string();
}

void PointFoldersAt(const RunOptions& options) {
    const fs::path content = fs::absolute(options.content);
    if (!fs::is_directory(content / "Resources")) {
        throw std::runtime_error("'" + options.content +
                                 "' is not a content build: it has no Resources folder");
    }
    const fs::path data = fs::absolute(options.data.empty() ? DefaultDataFolder() : options.data);
    fs::create_directories(data);
    engine::Application::SetDataPath(content.string());
    engine::Application::SetStreamingAssetsPath((content / "StreamingAssets").string());
    engine::Application::SetPersistentDataPath(data.string());
    engine::PlayerPrefs::Open(data / "prefs.sqlite");
}

// The first scene: "MainLogic" with the root component, the screen's "Canvas" beside it, and
// the "EventSystem" that routes pointer input to what the canvas shows.
void BuildFirstScene(engine::World& world) {
    world.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    world.CreateGameObject("MainLogic")->AddComponent<Main>();
}

std::vector<engine::InputScriptEvent> ReadInputScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the input script '" + path + "'");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        return engine::ParseInputScript(text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("'" + path + "': " + error.what());
    }
}

int Run(const RunOptions& options) {
    engine::StderrSink log;
    engine::Application::SetPlatform(ParsePlatform(options.platform));
    auto [width, height] = ParseScreen(options.screen);
    PointFoldersAt(options);
    if (!options.seedCdn.empty()) SolitaireSeed::SeedSetting::SetDefaultUrl(options.seedCdn);
    std::vector<engine::InputScriptEvent> inputEvents;
    if (!options.input.empty()) inputEvents = ReadInputScript(options.input);
    RegisterHostExports();

    engine::Player player;
    player.SetRealtime(options.realtime);
    player.SetFrameLimit(options.frames);
    player.SetScreenSize(width, height);
    BuildFirstScene(player.world());
    engine::InputScriptPlayer input(player, std::move(inputEvents));
    int exitCode = player.Run();
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return exitCode;
}

}  // namespace

void AddRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* run =
        app.add_subcommand("run", "Play a content build (CONTENT/Resources, CONTENT/StreamingAssets)");
    run->add_option("content", options->content, "Content build folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    run->add_option("--frames", options->frames,
                    "Stop after this many frames (0: run until the scripts quit)")
        ->check(CLI::NonNegativeNumber);
    run->add_flag("--realtime", options->realtime, "Pace frames in real time instead of as fast as possible");
    run->add_option("--data", options->data,
                    "Persistent data folder (default: the user's data folder/zefhost)");
    run->add_option("--platform", options->platform,
                    "Platform to present: android, ios, editor, windows, osx, linux")
        ->check(CLI::IsMember({"android", "ios", "editor", "windows", "osx", "linux"}));
    run->add_option("--screen", options->screen, "Screen size as WIDTHxHEIGHT");
    run->add_option("--seed-cdn", options->seedCdn,
                    "Base address of the seed CDN (default: the build setting ZEF_SEED_CDN_URL)")
        ->check(CLI::Validator(
            [](const std::string& url) {
                const bool web = url.starts_with("https://") || url.starts_with("http://");
                return web ? std::string()
                           : "--seed-cdn wants an http:// or https:// address, got '" + url + "'";
            },
            "URL"));
    run->add_option("--input", options->input,
                    "Play pointer events and key presses from a JSON file (format: docs/content.md)")
        ->check(CLI::ExistingFile);
    run->callback([options] { SetExitCode(Run(*options)); });
}

}  // namespace zef::app
