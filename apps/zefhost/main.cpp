// The command line of the host: runs content builds and the content tools.
#include <exception>
#include <iostream>

#include "Commands.h"

namespace zef::app {
namespace {
int gExitCode = 0;
}
void SetExitCode(int code) {
    gExitCode = code;
}
int ExitCode() {
    return gExitCode;
}
}  // namespace zef::app

int main(int argc, char** argv) {
    CLI::App app{"zefhost: runs and builds content of the solitaire game"};
    app.require_subcommand(1);
    zef::app::AddRunCommand(app);
    zef::app::AddEncryptCommand(app);
    zef::app::AddDealCommand(app);
    zef::app::AddPackCommand(app);
    zef::app::AddVerifyCommand(app);
    zef::app::AddApiCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        std::cerr << "zefhost: " << error.what() << "\n";
        return 1;
    }
    return zef::app::ExitCode();
}
