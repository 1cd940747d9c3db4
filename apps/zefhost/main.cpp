// The command line of the host: runs content builds and the content tools.
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"zefhost: runs and builds content of the solitaire game"};
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
