/*
 * Holds the app's settings in one process-wide record, which the static methods read and write
 * without locking. The record is built on first use from the environment, the working folder and
 * the host name, and Reset replaces it with a new one. Playing and quitting are not kept here but
 * go through the current Player. Methods that return references point into the record, so a later
 * setter or Reset changes what the caller sees.
 */
#include "engine/app/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/log/EngineLog.h"
#include "engine/loop/Player.h"

namespace zef::engine {

namespace {

std::string HostName() {
    // Zeroed, and one byte is held back from the call below, so the text ends in a NUL even if a
    // long name is cut off.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "unknown";
    return name;
}

std::filesystem::path WorkingFolder() {
    // The error_code form reports a failure, such as a deleted working folder, without throwing;
    // "." then stands in.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : folder;
}

// A variable that is set but empty counts as not set. With only HOME=/home/u this gives
// "/home/u/.local/share", and without either variable the temporary folder is used.
std::string UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share";
    return std::filesystem::temp_directory_path().string();
}

// Android's package addresses: "jar:file://PACKAGE!/FOLDER".
constexpr std::string_view kPackageScheme = "jar:file://";
constexpr std::string_view kPackageSeparator = "!/";

// The initial values are worked out whenever a record is made, so a change of working folder or
// environment shows up only after Reset.
struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool hasWindow = false;
    std::string dataPath = WorkingFolder().string();
    std::string streamingAssetsPath = (WorkingFolder() / "StreamingAssets").string();
    // Kept here because streamingAssetsPath() returns a reference and needs a string that outlives
    // the call.
    std::string packageAddress;  // streamingAssetsPath as Android gives it
    std::string persistentDataPath = UserDataFolder() + "/zefhost";
    std::string deviceName = HostName();
    std::vector<std::string> commandLineArgs;
    std::optional<NetworkReachability> reachability;  // none: ask the system
    bool offline = false;
    std::vector<std::string> openedURLs;
};

// An interface that is up, is not the loopback one and has an IPv4 or IPv6 address.
bool HasNetworkInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    // The list has one entry per address, so an interface can appear several times. The loop stops
    // through its condition, not by returning, so the list is freed on both outcomes.
    for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0;
        // An entry may come without an address; it then counts as neither family.
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        found = up && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(interfaces);
    return found;
}

// Built at the first call rather than at program start, so code that runs during static
// initialization can use it too.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

}  // namespace

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}

bool Application::isEditor() {
    const RuntimePlatform platform = State().platform;
    return platform == RuntimePlatform::LinuxEditor || platform == RuntimePlatform::WindowsEditor ||
           platform == RuntimePlatform::OSXEditor;
}

bool Application::hasWindow() {
    return State().hasWindow;
}
void Application::SetHasWindow(bool shown) {
    State().hasWindow = shown;
}

bool Application::isPlaying() {
    const Player* player = Player::Current();
    return player && !player->IsQuitting();
}

const std::string& Application::dataPath() {
    return State().dataPath;
}
void Application::SetDataPath(std::string path) {
    State().dataPath = std::move(path);
}
const std::string& Application::streamingAssetsPath() {
    ApplicationState& state = State();
    if (state.platform != RuntimePlatform::Android) return state.streamingAssetsPath;
    const std::filesystem::path folder(state.streamingAssetsPath);
    // Put together anew on each call, so it follows the latest SetStreamingAssetsPath. The stored
    // path itself stays a plain one, and changing the platform back returns it untouched.
    state.packageAddress = std::string(kPackageScheme) + folder.parent_path().string() +
                           std::string(kPackageSeparator) + folder.filename().string();
    return state.packageAddress;
}

std::string Application::LocalPathOf(std::string_view pathOrAddress) {
    if (!pathOrAddress.starts_with(kPackageScheme)) return std::string(pathOrAddress);
    std::string_view rest = pathOrAddress.substr(kPackageScheme.size());
    const std::size_t separator = rest.find(kPackageSeparator);
    // An address that names a package and nothing inside it gives the package's own path.
    if (separator == std::string_view::npos) return std::string(rest);
    return std::string(rest.substr(0, separator)) + "/" +
           std::string(rest.substr(separator + kPackageSeparator.size()));
}
void Application::SetStreamingAssetsPath(std::string path) {
    State().streamingAssetsPath = std::move(path);
}
const std::string& Application::persistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().persistentDataPath = std::move(path);
}
const std::vector<std::string>& Application::commandLineArgs() {
    return State().commandLineArgs;
}

void Application::SetCommandLineArgs(std::vector<std::string> args) {
    State().commandLineArgs = std::move(args);
}

const std::string& Application::deviceName() {
    return State().deviceName;
}
void Application::SetDeviceName(std::string name) {
    State().deviceName = std::move(name);
}
NetworkReachability Application::internetReachability() {
    // Offline comes before a value set by hand. That value is kept, and counts again once offline
    // is turned off.
    if (State().offline) return NetworkReachability::NotReachable;
    if (State().reachability) return *State().reachability;
    return HasNetworkInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                 : NetworkReachability::NotReachable;
}
void Application::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}
bool Application::offline() {
    return State().offline;
}
void Application::SetOffline(bool offline) {
    State().offline = offline;
}

void Application::OpenURL(std::string_view url) {
    State().openedURLs.emplace_back(url);
    EngineLog::Info("OpenURL: " + std::string(url));
}

const std::vector<std::string>& Application::openedURLs() {
    return State().openedURLs;
}

// Both -1 and 256 become 255, while 255 itself passes without a warning. The range is checked
// before the player is looked up, so the warning is logged even when there is nothing to quit.
void Application::Quit(int exitCode) {
    // A process status holds eight bits: 256 would read as success.
    if (exitCode < 0 || exitCode > kMaxExitCode) {
        EngineLog::Warning("Application.Quit(" + std::to_string(exitCode) +
                           "): an exit code is 0 to 255; quitting with 255");
        exitCode = kMaxExitCode;
    }
    if (Player* player = Player::Current()) player->Quit(exitCode);
}

void Application::Reset() {
    // The strings are assigned in place, so references handed out earlier stay valid and show the
    // defaults.
    State() = ApplicationState();
}

}  // namespace zef::engine
