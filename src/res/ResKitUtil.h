#pragma once
// ResKitUtil: where content is looked for. The folders of the run (built-in archives,
// downloaded "candy" content), name conversions for archives and packages, the text-file
// reader and the resource configuration loader. Static only; main thread only.
//
// `isCandyRes` is set by the hot-update flow before the resource manager starts, and
// `LoadABPath` follows it at every call, so changing it redirects all later archive loads.
#include <optional>
#include <string>
#include <string_view>

#include "res/ResConfig.h"

namespace zef {

class ResKitUtil {
  public:
    static inline std::string DEFAULT_GROUP = "default_package";
    static inline std::string RESOURCES_GROUP = "resources_group";
    static constexpr const char* HOT_CANDY = "candy";
    static inline bool isCandyRes = false;

    static std::string DefaultABPath();  // the engine's streaming-assets folder
    static std::string CandyPath();      // the persistent data folder + "/candy"
    static std::string LoadABPath();     // CandyPath while isCandyRes, else DefaultABPath
    static bool IsCandy() { return isCandyRes; }
    // Where the scripts download a new content version: CandyPath + "_down", beside it.
    static std::string CandyDownPath();
    // Sets isCandyRes (the hot-update flow's choice); debug builds log the folder it means.
    static void InitCandyName(bool isCandy);
    static std::string COPY_CACHE_ROOT_FOLDER();

    // File path of the archive `name` under LoadABPath; empty (so the load fails) when the
    // name would leave the folder.
    static std::string BundleName2Url(std::string_view name);
    // The inverse for scripts: the streaming-assets and persistent data folders (each with
    // "/") are removed wherever they occur.
    static std::string BundleUrl2Name(std::string url);
    // "ui/main.ab" -> "ui", "common.bytes" -> "common", otherwise DEFAULT_GROUP.
    static std::string GetPackageName(std::string_view fileName);

    // With an empty `fromPath` or the streaming-assets folder: the built-in text asset named
    // `fileName` without its extension; otherwise the file `fromPath`/`fileName`. Nothing,
    // with one info line, when it is missing, empty, or the name would leave its folder.
    static std::optional<std::string> LoadTextFromPath(const std::string& fileName,
                                                       const std::string& fromPath = "");

    // The "resources_config.json" of `targetPath` (empty: the one that came with the app).
    // Nothing, with a log line, when it is missing or does not parse.
    static std::optional<ResConfigData> LoadResConfigData(const std::string& targetPath = "");
    // The same, parsed. Throws ResConfigError when its version does not convert.
    static std::optional<ResConfig> LoadResConfig(const std::string& targetPath = "");
};

}  // namespace zef
