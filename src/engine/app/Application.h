#pragma once
// Facts about the running app: platform, editor and playing flags, its three folders, the
// device name and internet reachability, plus opening a URL and quitting. The values are
// process-wide; the command line sets the folders before the first frame, tests set what
// they pretend and call Reset() to start afresh. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace zef::engine {

enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
  public:
    // The player this host is built as, unless set otherwise (tests pretend other platforms).
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor();
    // True while a player exists and has not been asked to quit.
    static bool isPlaying();
    // True while the frames are shown in a desktop window (someone plays with the mouse);
    // false in a headless run. The window sets it.
    static bool hasWindow();
    static void SetHasWindow(bool shown);

    // Folder of the content build (default: the working folder).
    static const std::string& dataPath();
    static void SetDataPath(std::string path);
    // Folder of the asset archives (default: "StreamingAssets" under the working folder). On
    // Android that folder lies inside the app's package and is given as a package address,
    // "jar:file://PACKAGE!/FOLDER"; the package here is the folder that holds the
    // streaming-assets folder (the content build), so a build at /games/b gives
    // "jar:file:///games/b!/StreamingAssets". The web facility and archive opening read such
    // addresses (LocalPathOf); other file operations cannot, as on the device.
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // The local file a package address stands for ("jar:file://A!/B" gives "A/B"); anything
    // else as it is.
    static std::string LocalPathOf(std::string_view pathOrAddress);
    // Folder for files the app keeps (default: "zefhost" in the user's data folder).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Default: the host name.
    static const std::string& deviceName();
    static void SetDeviceName(std::string name);

    // The words the command line hands to the scripts (after "--"); empty by default.
    static const std::vector<std::string>& commandLineArgs();
    static void SetCommandLineArgs(std::vector<std::string> args);

    // What the system's interfaces say: ReachableViaLocalAreaNetwork while one that is up and
    // not loopback has an address, else NotReachable. Offline, or as a test set it, that.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    // An offline run sees no network: reachability is NotReachable and the web facility fails
    // every network request as a connection error (file addresses still load).
    static bool offline();
    static void SetOffline(bool offline);

    // This host opens nothing: the address is logged ("OpenURL: " + url) and kept in
    // openedURLs() so tests and the command line can see what the game asked for.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs();

    // Asks the current player to quit after this frame; nothing without a player. A code
    // outside 0 to 255 quits with 255, with a warning.
    static void Quit(int exitCode = 0);
    static constexpr int kMaxExitCode = 255;

    // Every value back to its default, opened URLs forgotten.
    static void Reset();
};

}  // namespace zef::engine
