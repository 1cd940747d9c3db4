/*
 * Adds the --native option to a command and sets up the native side from the file it names. The
 * file is loaded and checked by one function and installed by another, so a bad file is refused
 * before the native side is touched.
 */
#include "NativeOption.h"

#include "Commands.h"
#include "engine/android/NativeSide.h"
#include "sdk/BuiltInNativeAnswers.h"

namespace zef::app {

namespace {

// clang-format off
constexpr const char* kNativeHelp = R"help(
The native side (--platform android): every native call is logged as
"[Native] <class>.<method>(<arguments>) -> <result>" and answered by built-in answers
(listed in docs/platform-services.md). --native FILE overrides answers and sends timed
messages, for example:
  {
    "answers": [
      {"class": "com.plexa.hostside.NativeManager", "method": "getTouristID", "result": "tourist-42"},
      {"class": "com.plexa.hostside.NativeManager", "method": "getROMAvailableSize", "results": [200, 50]},
      {"class": "com.plexa.hostside.AnalyticsBridge", "method": "customEvent", "error": "offline"}
    ],
    "messages": [
      {"frame": 30, "object": "SDKMessenger", "method": "CallLuaMsg", "text": "onNativeMessage('hi')"}
    ]
  }
"results" are taken one per call, the last repeating; "error" fails the call.)help";
// clang-format on

}  // namespace

// CLI11 writes `file` during parsing, so the string must outlive this call. Set the command's own
// footer before calling: the help is appended to the footer found now, and a later footer() call
// would replace both.
void AddNativeOption(CLI::App& run, std::string& file) {
    run.add_option("--native", file, "JSON file of native answers and timed native messages (see below)")
        ->check(check::File());
    run.footer(run.get_footer() + "\n" + kNativeHelp);
}

std::optional<engine::NativeAnswersFile> ReadNativeAnswers(const std::string& file) {
    if (file.empty()) return std::nullopt;
    auto answers = engine::NativeAnswersFile::Load(file);
    answers.RequireKnownMethods(NativeMethods());
    return answers;
}

void StartNativeSide(engine::RuntimePlatform platform,
                     const std::optional<engine::NativeAnswersFile>& answers) {
    engine::NativeSide::Reset();
    if (platform == engine::RuntimePlatform::Android) InstallBuiltInNativeAnswers();
    // Installed after the built-in answers so that the file's answers override them. This does not
    // depend on the platform: a file given for another platform is installed as well.
    if (answers) answers->Install();
}

}  // namespace zef::app
