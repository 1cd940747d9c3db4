#pragma once
// Each sub-command of the command line lives in a file of its own and adds itself here.
// A command's callback reports its outcome through SetExitCode.
#include <CLI/CLI.hpp>

namespace zef::app {

void SetExitCode(int code);
int ExitCode();

void AddRunCommand(CLI::App& app);
void AddEncryptCommand(CLI::App& app);
void AddDealCommand(CLI::App& app);
void AddPackCommand(CLI::App& app);
void AddVerifyCommand(CLI::App& app);
void AddApiCommand(CLI::App& app);

}  // namespace zef::app
