#pragma once
// Each sub-command of the command line lives in a file of its own and adds itself here. The
// action a command gives runs once the whole command line has parsed, and gives the exit
// code; an exception out of it is a failure, which main reports in one line.
#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zef::app {

// The exit codes of every command (README and --help list them).
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// `zefhost run` only: a script's own quit code is the exit code only once the content has
// started; these two are kept apart from the codes scripts use (0 to 123).
constexpr int kExitStrictError = 124;  // --strict: an error or exception was logged
constexpr int kExitStartFailed = 125;  // the content could not start

struct Command {
    CLI::App* app;
    std::function<int()> action;
};

Command AddRunCommand(CLI::App& app);
// The words after "--" on the command line, which `zefhost run` hands to the scripts; main
// takes them off before the command line is parsed.
void SetScriptWords(std::vector<std::string> words);
Command AddEncryptCommand(CLI::App& app);
Command AddDealCommand(CLI::App& app);
Command AddPackCommand(CLI::App& app);
Command AddVerifyCommand(CLI::App& app);
Command AddApiCommand(CLI::App& app);

// A refused command line: main prints "zefhost COMMAND: <what>" and a pointer to --help, and
// exits with kExitUsage.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a file a command line names; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Checks for option values. Each refusal quotes the value it refuses; CLI11 puts the option's
// name in front.
namespace check {
// A whole decimal number of at least `minimum` (64-bit).
CLI::Validator WholeNumber(long long minimum);
// One of `names`.
CLI::Validator OneOf(std::vector<std::string> names);
// A signed 64-bit whole number.
CLI::Validator SignedInteger();
// A decimal number from `minimum` to `maximum`.
CLI::Validator Number(double minimum, double maximum);
CLI::Validator Folder();
CLI::Validator File();
}  // namespace check

}  // namespace zef::app
