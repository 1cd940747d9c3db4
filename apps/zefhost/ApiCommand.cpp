// `zefhost api [--format markdown|json|luals|luacheck]`: writes the script API, read from the
// binding registry the scripts are served from, so the reference cannot drift from the code.
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "Commands.h"
#include "lua/api/ApiFormats.h"
#include "lua/bind/Binding.h"
#include "shell/HostExports.h"

namespace zef::app {
namespace {

using Writer = std::string (*)(const lua::api::Reference&);

// The keys have to match the names the --format check accepts: WriteApi looks the chosen name up
// with at(), which throws std::out_of_range for a name that is not here.
const std::map<std::string, Writer>& Writers() {
    static const std::map<std::string, Writer> writers = {
        {"markdown", &lua::api::WriteMarkdown},
        {"json", &lua::api::WriteJson},
        {"luals", &lua::api::WriteLuaLs},
        {"luacheck", &lua::api::WriteLuacheck},
    };
    return writers;
}

int WriteApi(const std::string& format) {
    // The order matters: the exports are registered first, then their bases are linked, and only
    // then is the registry read into a reference for the writer.
    RegisterHostExports();
    auto& registry = lua::BindingRegistry::Instance();
    registry.LinkBases();
    std::cout << Writers().at(format)(lua::api::ReadReference(registry));
    return kExitSuccess;
}

}  // namespace

Command AddApiCommand(CLI::App& app) {
    // CLI11 keeps a reference to this string and writes it during parsing, after this function has
    // returned. The copy of the pointer held by the action keeps the string alive.
    auto format = std::make_shared<std::string>("markdown");
    CLI::App* api = app.add_subcommand("api", "Write the script API that Host offers, generated from the host itself");
    api->add_option("--format", *format,
                    "markdown: the reference (docs/api.md); json: the same for tools; luals: definitions "
                    "for the Lua language server; luacheck: a luacheck standard declaring Host")
        ->check(check::OneOf({"markdown", "json", "luals", "luacheck"}))
        ->capture_default_str();
    return {api, [format] { return WriteApi(*format); }};
}

}  // namespace zef::app
