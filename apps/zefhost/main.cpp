// The command line of the host: runs content builds and the content tools. It keeps the
// conventions of the system's own tools: 0 for success, 1 for a failure, 2 for a refused
// command line; every message starts with "zefhost COMMAND:" and fits on one line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"

#ifndef ZEF_VERSION
#error "ZEF_VERSION is the project's version (apps/zefhost/CMakeLists.txt)"
#endif

namespace zef::app {
namespace {

constexpr const char* kExitCodes =
    "Exit codes: 0 success, 1 failure, 2 usage error; `zefhost help run` lists the codes of a run.";

std::string Prefix(const CLI::App* command) {
    return command == nullptr ? "zefhost" : "zefhost " + command->get_name();
}

std::string HelpCommand(const CLI::App* command) {
    return Prefix(command) + " --help";
}

int ReportUsage(const CLI::App* command, const std::string& what) {
    std::cerr << Prefix(command) << ": " << what << "; see '" << HelpCommand(command) << "'\n";
    return kExitUsage;
}

// What is left over once every option and argument found its place.
std::string Leftover(const std::vector<std::string>& remaining) {
    const std::string& first = remaining.front();
    return (first.starts_with("-") ? "unknown option '" : "unexpected argument '") + first + "'";
}

// The sub-command being read: the last one CLI11 entered, even when reading it failed.
CLI::App* CurrentCommand(CLI::App& app) {
    const auto parsed = app.get_subcommands();
    return parsed.empty() ? nullptr : parsed.back();
}

void AddHelpCommand(CLI::App& app, std::vector<Command>& commands) {
    auto topic = std::make_shared<std::string>();
    CLI::App* help = app.add_subcommand("help", "Show the help of zefhost or of one command");
    std::vector<std::string> names;
    for (const Command& command : commands) names.push_back(command.app->get_name());
    help->add_option("command", *topic, "The command to explain")->check(check::OneOf(names));
    commands.push_back({help, [&app, topic] {
                            // App::help() would show the help of the command being run: this one.
                            const CLI::App* subject = topic->empty() ? &app : app.get_subcommand(*topic);
                            std::cout << app.get_formatter()->make_help(subject, Prefix(topic->empty() ? nullptr : subject),
                                                                        CLI::AppFormatMode::Normal);
                            return kExitSuccess;
                        }});
}

int Main(int argc, char** argv) {
    CLI::App app{"Runs and builds content of the solitaire game", "zefhost"};
    app.set_version_flag("--version", "zefhost " ZEF_VERSION);
    app.footer(kExitCodes);
    app.require_subcommand(0, 1);
    std::vector<Command> commands = {AddRunCommand(app), AddPackCommand(app), AddVerifyCommand(app),
                                     AddDealCommand(app), AddEncryptCommand(app), AddApiCommand(app)};
    AddHelpCommand(app, commands);
    // Leftovers are reported here, quoted, rather than in CLI11's own words.
    app.allow_extras();
    for (const Command& command : commands) command.app->allow_extras();

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);  // --help, --version
    } catch (const CLI::ParseError& error) {
        return ReportUsage(CurrentCommand(app), error.what());
    }
    CLI::App* chosen = CurrentCommand(app);
    if (chosen == nullptr) {
        if (!app.remaining().empty())
            return ReportUsage(nullptr, "unknown command '" + app.remaining().front() + "'");
        return ReportUsage(nullptr, "no command given");
    }
    if (!chosen->remaining().empty()) return ReportUsage(chosen, Leftover(chosen->remaining()));
    for (const Command& command : commands) {
        if (command.app != chosen) continue;
        try {
            return command.action();
        } catch (const UsageError& error) {
            return ReportUsage(chosen, error.what());
        } catch (const std::exception& error) {
            std::cerr << Prefix(chosen) << ": " << error.what() << "\n";
            return kExitFailure;
        }
    }
    return kExitFailure;
}

}  // namespace
}  // namespace zef::app

int main(int argc, char** argv) {
    return zef::app::Main(argc, argv);
}
