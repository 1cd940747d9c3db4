#pragma once
// `zefhost run --native FILE` and the stand-in for the app's native side: on Android the
// built-in answers, then the answers file's overrides and timed messages.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "engine/android/NativeAnswersFile.h"
#include "engine/app/Application.h"

namespace zef::app {

// Adds --native to `run`, storing the file name in `file`, and documents the file's form
// below the footer `run` has already.
void AddNativeOption(CLI::App& run, std::string& file);

// Reads the answers file named on the command line (nothing for an empty name), before
// anything runs. Throws engine::NativeAnswersError naming the file and the fault, which ends
// the command as a failure.
std::optional<engine::NativeAnswersFile> ReadNativeAnswers(const std::string& file);

// After the player is made: the built-in answers when the run presents Android, then `answers`.
void StartNativeSide(engine::RuntimePlatform platform,
                     const std::optional<engine::NativeAnswersFile>& answers);

}  // namespace zef::app
