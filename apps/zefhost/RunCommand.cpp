// `zefhost run CONTENT`: plays a content build headless, frame by frame, through the app
// shell, until the scripts quit or the frame limit is reached. A run whose content cannot
// start ends after that frame with kExitStartFailed; with --strict, any error or exception
// in the engine log ends it after that frame with kExitStrictError.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "ContentWatch.h"
#include "NativeOption.h"
#include "ProfileReport.h"
#include "SourceRun.h"
#include "engine/app/Application.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputScript.h"
#include "engine/log/EngineLog.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/AtomicFile.h"
#include "lua/LuaError.h"
#include "seed/SeedSetting.h"
#include "shell/HostExports.h"
#include "shell/Main.h"
#include "window/GameWindow.h"
#include "window/Snapshots.h"

namespace zef::app {
namespace {

namespace fs = std::filesystem;
using engine::RuntimePlatform;

constexpr const char* kExitCodes =
    "Exit codes: the code the scripts quit with (0 at the frame limit), once the content has "
    "started; 1 the run could not be set up; 2 usage error; 124 --strict saw an error or "
    "exception; 125 the content could not start.";

constexpr const char* kScriptWords =
    "Words after -- go to the scripts as Host.Engine.Application.commandLineArgs (for example "
    "the demo's update address: zefhost run BUILD -- --update-url http://127.0.0.1:8000).";

// SetScriptWords() assigns through this reference and Run() passes the words on to the
// Application, so they must be set before the run starts.
std::vector<std::string>& ScriptWords() {
    static std::vector<std::string> words;
    return words;
}

// CLI11 writes the parsed values straight into these fields. An empty string or list means the
// option was not given. The defaults of `platform` and `screen` must themselves be values that
// Platforms() and ReadScreen() accept, because Run() uses both without a further check.
struct RunOptions {
    std::string content;
    std::int64_t frames = 0;
    bool realtime = false;
    bool strict = false;
    bool offline = false;
    std::string data;
    std::string platform = "linux";
    std::string screen = "640x1136";
    std::string seedCdn;
    std::string native;
    std::string input;
    std::vector<std::string> snapshots;
    bool window = false;
    float scale = 0;
    bool watch = false;
    std::string profile;
    std::string record;
};

// The one list of platform names: AddRunCommand() accepts exactly these keys for --platform, which
// is why the at() in Run() finds its entry.
const std::map<std::string, RuntimePlatform>& Platforms() {
    static const std::map<std::string, RuntimePlatform> platforms = {
        {"android", RuntimePlatform::Android},    {"ios", RuntimePlatform::IPhonePlayer},
        {"editor", RuntimePlatform::LinuxEditor}, {"windows", RuntimePlatform::WindowsPlayer},
        {"osx", RuntimePlatform::OSXPlayer},      {"linux", RuntimePlatform::LinuxPlayer},
    };
    return platforms;
}

// Splits at the first 'x' and needs both sides to be whole numbers above zero. For "640x1136", x
// is 3, widthEnd is 3 and heightEnd is 4, which equals 8 - 3 - 1, so the pair is returned.
// "640x1136px" also reads 1136, but heightEnd 4 is not 6, so it gives nullopt.
std::optional<std::pair<int, int>> ReadScreen(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    std::size_t widthEnd = 0, heightEnd = 0;
    // stoi throws invalid_argument when there is no number and out_of_range when it does not fit
    // an int. Both derive from logic_error, so either ends in nullopt.
    try {
        const int width = std::stoi(text.substr(0, x), &widthEnd);
        const int height = std::stoi(text.substr(x + 1), &heightEnd);
        if (widthEnd == x && heightEnd == text.size() - x - 1 && width > 0 && height > 0)
            return std::pair{width, height};
    } catch (const std::logic_error&) {
    }
    return std::nullopt;
}

// A variable that is set but empty counts as unset for XDG_DATA_HOME. With no HOME either, the
// folder is relative to the working directory.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return (fs::path(xdg) / "zefhost").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / "zefhost").string();
}

// The source cache and the persistent data both get their place from here, so they share one root.
// A relative --data is resolved against the working directory.
fs::path DataFolder(const RunOptions& options) {
    return fs::absolute(options.data.empty() ? DefaultDataFolder() : options.data);
}

// Throws before it creates or sets anything when the folder is no content build. The data folder
// must exist before the preferences are opened, since their database file lives in it.
void PointFoldersAt(const RunOptions& options, const fs::path& content) {
    if (!fs::is_directory(content / "Resources")) {
        throw std::runtime_error("'" + options.content +
                                 "' is neither a content build (it has no Resources folder) nor a source "
                                 "content tree (no build_config.json and content.json)");
    }
    const fs::path data = DataFolder(options);
    fs::create_directories(data);
    engine::Application::SetDataPath(content.string());
    engine::Application::SetStreamingAssetsPath((content / "StreamingAssets").string());
    engine::Application::SetPersistentDataPath(data.string());
    engine::PlayerPrefs::Open(data / "prefs.sqlite");
}

// The first scene: "MainLogic" with the root component, the screen's "Canvas" beside it, and
// the "EventSystem" that routes pointer input to what the canvas shows.
void BuildFirstScene(engine::World& world) {
    // CheckFrame() finds the root component through the name "MainLogic", so the two must stay in
    // step. Main is added last, when the canvas and the event system are already in the world.
    world.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    world.CreateGameObject("MainLogic")->AddComponent<Main>();
}

// A parse error is thrown again with the path in front, because the parser is given only the text
// and cannot name the file.
engine::InputScript ReadInputScript(const std::string& path) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) throw std::runtime_error("cannot read the input script '" + path + "'");
    try {
        return engine::ParseInputScript(*text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("'" + path + "': " + error.what());
    }
}

// Messages and tracebacks span lines; the closing message of a run is one line.
std::string OneLine(const std::string& text) {
    std::string line;
    // A break is only remembered here and written as a space once another character follows. Runs
    // of breaks thus become one space, and those at either end vanish: "a\n\tb\n" gives "a b".
    bool space = false;
    for (const char c : text) {
        if (c == '\n' || c == '\t' || c == '\r') {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

// A logged line may carry a traceback; the closing message names its first line.
std::string FirstLine(const std::string& text) {
    // Without a newline find() gives npos, and substr() then returns the whole text.
    return text.substr(0, text.find('\n'));
}

// An exception_ptr cannot be inspected, so it is thrown again to learn its type. It must not be
// null; Finish() tests it first.
std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const lua::LuaError& error) {
        return OneLine(error.Message());  // the traceback stays in the log
    } catch (const std::exception& error) {
        return OneLine(error.what());
    } catch (...) {
        return "unknown exception";
    }
}

// Watches a run from the end of each frame: a failed start of the scripts ends it, and so,
// when strict, does the first error or exception logged. Finish() then gives the exit code
// and the closing message.
class RunWatch : public engine::LogSubscription {
  public:
    // A watched run (`keepGoing`) goes on after a failed start: the next change may mend it.
    RunWatch(engine::Player& player, bool strict, bool keepGoing)
        : mPlayer(player), mStrict(strict), mKeepGoing(keepGoing) {
        // The hook holds `this`, so the watch must stay where it was built until its destructor
        // removes the hook.
        mHook = player.AddFrameEndHook([this] { CheckFrame(); });
    }
    // Uses the player, which therefore has to outlive the watch; Run() declares the player first
    // for this order.
    ~RunWatch() override { mPlayer.RemoveFrameEndHook(mHook); }

    // The exit code, with the reason as the last line on standard error when the run did not
    // play out.
    int Finish() const {
        // Tests in the same order as ExitCode(), so the message and the code name the same cause.
        if (mStartFailure) {
            std::cerr << "zefhost run: the content could not start: " << Describe(mStartFailure) << "\n";
        } else if (mFirstError) {
            const std::string when = mErrorFrame == 0   ? "the start-up"
                                     : mErrorFrame < 0 ? "the teardown"
                                                       : "frame " + std::to_string(mErrorFrame);
            std::cerr << "zefhost run: --strict: " << when
                      << " logged an error: " << FirstLine(engine::FormatLogLine(*mFirstError)) << "\n";
        }
        return ExitCode();
    }

    // The frames are over and the world is about to be destroyed.
    void TearingDown() { mTearingDown = true; }

  protected:
    // Only notes the first message that is neither Info nor Warning. The quit is left to
    // CheckFrame(), so the frame that logged it is played to its end. Without --strict nothing is
    // kept.
    void OnMessage(const engine::LogMessage& message) override {
        if (!mStrict || mFirstError || message.type == engine::LogType::Info ||
            message.type == engine::LogType::Warning) {
            return;
        }
        mFirstError = message;
        // An error logged in frame 12 is reported as "frame 12". Once TearingDown() was called the
        // frame count would still name the last frame played, so -1 takes its place.
        mErrorFrame = mTearingDown ? -1 : engine::Time::frameCount();
    }

  private:
    // The object is looked up by name at every frame end rather than kept as a pointer, so one
    // that was destroyed or replaced does no harm. A world without it is passed over.
    void CheckFrame() {
        if (engine::GameObject* mainLogic = mPlayer.world().Find("MainLogic")) {
            if (Main* main = mainLogic->GetComponent<Main>(); main != nullptr && main->StartFailure())
                mStartFailure = main->StartFailure();
        }
        if (mKeepGoing) return;
        // A failure seen here ends the player's loop. One logged later, during the teardown, comes
        // after the last call of this hook and reaches the exit code only through Finish().
        if (mStartFailure || mFirstError) mPlayer.Quit(ExitCode());
    }

    // The causes are ranked: a run that both failed to start and logged an error under --strict
    // gives 125, not 124. The code the scripts quit with counts only when neither happened.
    int ExitCode() const {
        if (mStartFailure) return kExitStartFailed;
        if (mFirstError) return kExitStrictError;
        return mPlayer.ExitCode();
    }

    engine::Player& mPlayer;
    const bool mStrict;
    const bool mKeepGoing;
    engine::Player::FrameHookId mHook = 0;
    std::exception_ptr mStartFailure;
    std::optional<engine::LogMessage> mFirstError;
    // 0 for the start-up, -1 for the teardown.
    int mErrorFrame = 0;
    bool mTearingDown = false;
};

// Dereferences without a test, because the validator of --snapshot has already parsed each text
// with the same function. Texts from elsewhere must be checked first.
std::vector<window::SnapshotRequest> ReadSnapshotRequests(const std::vector<std::string>& texts) {
    std::vector<window::SnapshotRequest> requests;
    for (const auto& text : texts) requests.push_back(*window::ParseSnapshotRequest(text));
    return requests;
}

// A run that played out but left a snapshot unwritten fails: the picture is missing.
int CheckSnapshotsTaken(const window::Snapshots& snapshots, int code) {
    // A code other than 0 already tells of a failure, so it is kept and the unwritten snapshots
    // are not listed.
    const auto failures = snapshots.Failures();
    if (code != 0 || failures.empty()) return code;
    for (const auto& failure : failures) std::cerr << "zefhost run: --snapshot: " << failure << "\n";
    return 1;
}

// Sets up, plays and tears down one run, and returns its exit code. Failures of the set-up leave
// as exceptions, which the command line turns into code 2 for a UsageError and 1 for others. The
// order of the locals matters: those declared after the player work on it and are destroyed before
// it.
int Run(const RunOptions& options) {
    // Files of the command line are read first: a bad one ends the run before it is set up.
    const auto nativeAnswers = ReadNativeAnswers(options.native);
    engine::InputScript inputScript;
    if (!options.input.empty()) inputScript = ReadInputScript(options.input);
    engine::StderrSink log;
    const RuntimePlatform platform = Platforms().at(options.platform);
    engine::Application::SetPlatform(platform);
    // The option's validator has accepted this text with ReadScreen(), or it is the default, so
    // there is a value to dereference.
    const auto [width, height] = *ReadScreen(options.screen);
    // Stays empty for a content build. For a source tree, its build folder takes the place of the
    // content folder below.
    std::optional<SourceBuild> source;
    if (IsSourceTree(options.content)) {
        source.emplace(options.content, DataFolder(options));
        // Throws when a script or template is broken, so even a watched run needs a tree that
        // packs before it can begin.
        const PackSummary packed = source->Update();
        std::cerr << "zefhost run: packed the source tree into " << source->build().string() << " ("
                  << packed.archives - packed.reusedArchives << " of " << packed.archives
                  << " archives packed anew)\n";
    } else if (options.watch) {
        throw UsageError("--watch: '" + options.content + "' is not a source content tree to watch");
    }
    engine::Player player;
    // Watching from before the folders are set up: an error they log (a damaged settings
    // store) counts for --strict too. A watched run is for people: it stops for nothing.
    RunWatch watch(player, options.strict && !options.watch, options.watch);
    PointFoldersAt(options, source ? source->build() : fs::absolute(options.content));
    engine::Application::SetCommandLineArgs(ScriptWords());
    engine::Application::SetOffline(options.offline);
    // Left alone when the option is absent, so the built-in address stays in force.
    if (!options.seedCdn.empty()) zef::seed::SeedSetting::SetDefaultUrl(options.seedCdn);
    RegisterHostExports();
    if (!options.profile.empty()) StartProfiling();

    // With --watch the pacing is switched on again further down, whatever --realtime says.
    player.SetRealtime(options.realtime);
    player.SetFrameLimit(options.frames);
    player.SetScreenSize(width, height);
    StartNativeSide(platform, nativeAnswers);
    BuildFirstScene(player.world());
    // Without --input the script is the default-constructed one.
    engine::InputScriptPlayer input(player, std::move(inputScript));
    std::optional<window::Snapshots> snapshots;
    if (!options.snapshots.empty()) snapshots.emplace(player, ReadSnapshotRequests(options.snapshots));
    std::optional<window::GameWindow> window;
    if (options.window) window.emplace(player, options.scale);
    std::optional<engine::InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder.emplace(player);
        // The window can be dereferenced because --record needs --window. It is handed a plain
        // pointer to the recorder, which is taken back after the run, before the recorder is
        // destroyed.
        window->SetRecorder(&*recorder);
    }
    std::optional<ContentWatch> reload;
    if (options.watch) {
        player.SetRealtime(true);
        // A source exists here, since --watch without one was refused above. The callback holds a
        // reference to `window`, which is declared earlier and so outlives the reloader.
        reload.emplace(player, *source, [&window](const std::string& problem) {
            if (window) window->ShowProblem(problem);
        });
    }
    // Returns when the scripts quit, the frame limit is reached or the watch calls Quit().
    player.Run();
    // The world goes while the run is still watched: what its objects log then counts.
    watch.TearingDown();
    player.world().DestroyAll();
    // The host's own save at exit: a store that cannot take it (a read-only data folder) is
    // a warning, and the run keeps the scripts' exit code.
    try {
        // Saved after the world is gone, so that preferences set by objects on their way out are
        // included.
        engine::PlayerPrefs::Save();
    } catch (const std::exception& error) {
        // OnMessage() passes over warnings, so this one does not fail a --strict run.
        engine::EngineLog::Warning(error.what());
    }
    engine::PlayerPrefs::Close();
    if (recorder) {
        window->SetRecorder(nullptr);
        engine::WriteFileAtomically(options.record, engine::WriteInputScript(recorder->Script()));
    }
    if (!options.profile.empty()) {
        WriteProfile(options.profile);
        std::cerr << "zefhost run: --profile: " << FrameTimeSummary() << "; stacks in " << options.profile << "\n";
    }
    // Asked for only after the teardown, which can still add an error. Its message stays the last
    // line of a failed run: the snapshot failures are printed only for code 0, when Finish() has
    // printed nothing.
    const int code = watch.Finish();
    return snapshots ? CheckSnapshotsTaken(*snapshots, code) : code;
}

}  // namespace

void SetScriptWords(std::vector<std::string> words) {
    ScriptWords() = std::move(words);
}

Command AddRunCommand(CLI::App& app) {
    // CLI11 keeps references to these fields and fills them after this function has returned. The
    // action at the end shares ownership, which keeps them alive until the run.
    auto options = std::make_shared<RunOptions>();
    CLI::App* run =
        app.add_subcommand("run", "Play a content build, or a source content tree packed on the fly (--watch: reload on change)");
    run->footer(std::string(kScriptWords) + "\n" + kExitCodes);
    run->add_option("content", options->content,
                    "Content build folder, or a source content tree (packed into <data>/source-builds)")
        ->required()
        ->check(check::Folder());
    run->add_option("--frames", options->frames,
                    "Stop after this many frames (0: run until the scripts quit)")
        ->check(check::WholeNumber(0))
        ->capture_default_str();
    run->add_flag("--realtime", options->realtime, "Pace frames in real time instead of as fast as possible");
    run->add_flag("--strict", options->strict,
                  "End the run after a frame that logged an error or exception (exit code 124)");
    run->add_flag("--offline", options->offline,
                  "Run as if there were no network: reachability is none and every web request fails as a "
                  "connection error, so content can test its offline paths");
    // default_str() only sets what the help shows. The field stays empty when the option is
    // absent, and DataFolder() then fills in the same default.
    run->add_option("--data", options->data, "Persistent data folder")->default_str(DefaultDataFolder());
    std::vector<std::string> platforms;
    for (const auto& [name, platform] : Platforms()) platforms.push_back(name);
    run->add_option("--platform", options->platform, "Platform to present")
        ->check(check::OneOf(platforms))
        ->capture_default_str();
    // A CLI11 validator returns an empty string to accept a value and the error message to refuse
    // it; the other lambdas below follow the same convention.
    run->add_option("--screen", options->screen, "Screen size as WIDTHxHEIGHT")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return ReadScreen(text) ? std::string()
                                        : "'" + text + "' is not WIDTHxHEIGHT (such as 640x1136)";
            },
            "WxH"))
        ->capture_default_str();
    run->add_option("--seed-cdn", options->seedCdn, "Base address of the seed CDN")
        ->check(CLI::Validator(
            [](const std::string& url) {
                // Only the scheme is looked at, so the rest of the address is not checked here.
                const bool web = url.starts_with("https://") || url.starts_with("http://");
                return web ? std::string() : "'" + url + "' is not an http:// or https:// address";
            },
            "URL"))
        ->default_str(zef::seed::SeedSetting::DefaultUrl());
    AddNativeOption(*run, options->native);
    run->add_option("--input", options->input,
                    "Play pointer events and key presses from a JSON file (format: docs/content.md)")
        ->check(check::File());
    run->add_option("--snapshot", options->snapshots,
                    "Write the picture of frame FRAME (from 1) to FILE as a PNG, drawn without a display; "
                    "may be repeated")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return window::ParseSnapshotRequest(text)
                           ? std::string()
                           : "'" + text + "' is not FRAME:FILE.png (a frame number from 1, a colon, a file)";
            },
            "FRAME:FILE"));
    run->add_flag("--window", options->window,
                  "Show the frames in a window, paced in real time, with mouse and Escape (the back key) as input; "
                  "closing it quits with 0");
    run->add_flag("--watch", options->watch,
                  "With a source content tree: on every change of it, pack again and restart the content "
                  "(paced in real time; a broken change keeps the last good content running)");
    // get_option() throws for a name that is not registered yet, so --window has to be added
    // before this option and --scale.
    run->add_option("--record", options->record,
                    "With --window: write what the person did (pointer, back key, resizes, each with its frame) "
                    "and every frame's time to FILE, an input script that --input replays headless to the same end")
        ->type_name("FILE")
        ->needs(run->get_option("--window"));
    run->add_option("--profile", options->profile,
                    "Sample the scripts and time the frame phases; write the stacks to FILE in the collapsed "
                    "form flame-graph tools read, and print a frame-time summary at the end")
        ->type_name("FILE");
    run->add_option("--scale", options->scale, "With --window: window size as a multiple of --screen (0: fit the desktop)")
        ->check(check::Number(0, 16))
        ->capture_default_str()
        ->needs(run->get_option("--window"));
    // Nothing runs yet: the caller invokes the action once the whole command line has been
    // accepted.
    return {run, [options] { return Run(*options); }};
}

}  // namespace zef::app
