#pragma once
// Shared pieces of the content build tests: a small source tree and running shell tools.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace zef::test {

// Output (standard output and error together) and exit code of a shell command.
struct ShellResult {
    int exitCode = -1;
    std::string output;
};

inline ShellResult RunShell(const std::string& command) {
    ShellResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Bytes that are not text, to show binary assets pass through untouched.
inline const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Two packages: "ui" with archive "main" (depending on common/shared.ab) and "common" with
// archive "shared", plus loose resources.
inline void WriteSourceTree(const TempDir& dir, const std::string& root = "src") {
    dir.Write(root + "/build_config.json", R"({"debug":true,"pkgType":1})");
    dir.Write(root + "/content.json", R"({"version":"2.10.3","platform":"linux","gid":"g7"})");
    dir.Write(root + "/Resources/Application.lua", "return 'boot'\n");
    dir.Write(root + "/Resources/data/info.json", R"({"loose":true})");
    dir.Write(root + "/Resources/.hidden", "skipped");
    dir.Write(root + "/packages/ui/main/Button.prefab", R"({"name":"Button"})");
    dir.Write(root + "/packages/ui/main/icons/Star.png", kPngBytes);
    dir.Write(root + "/packages/ui/main/UI/Config.json", R"({"scale":2})");
    dir.Write(root + "/packages/ui/main.depends", "# the shared scripts\ncommon/shared.ab\n\n");
    dir.Write(root + "/packages/common/shared/Text.lua", "return 'héllo'\n");
}

}  // namespace zef::test
