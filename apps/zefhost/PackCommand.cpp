// `zefhost pack SRC OUT [--encrypt] [--update-from OLD_BUILD --update UPDATE_DIR]`: makes a
// content build from a source content tree, and optionally the hot update from an older build
// to it (docs/content.md).
#include <unistd.h>

#include <iostream>
#include <memory>

#include "Commands.h"
#include "contentbuild/CandyUpdate.h"
#include "contentbuild/ContentPacker.h"
#include "contentbuild/ProgressView.h"

namespace zef::app {
namespace {

struct PackCommandOptions {
    PackOptions pack;
    std::filesystem::path updateFrom;
    std::filesystem::path update;
};

int Pack(const PackOptions& options) {
    ProgressView view(std::cout, isatty(STDOUT_FILENO) == 1);
    PackSummary summary;
    try {
        summary = PackContent(
            options, [&view](const BuildProgress& step) { view.Show(step.done, step.total, step.item); });
    } catch (...) {
        view.Break();
        throw;
    }
    view.Break();
    for (const std::string& warning : summary.warnings)
        std::cerr << "zefhost pack: warning: " << warning << "\n";
    std::cout << "packed " << options.output.string() << ": " << summary.packages << " packages, "
              << summary.archives << " archives, " << summary.assets << " assets, " << summary.resources
              << " loose resources, " << summary.files << " files" << (options.encrypt ? ", encrypted" : "")
              << "\n";
    return kExitSuccess;
}

int PackUpdate(const PackCommandOptions& options) {
    const UpdateSummary summary = MakeUpdate(options.pack.output, options.updateFrom, options.update);
    std::cout << "update " << options.update.string() << ": version " << summary.version << ", "
              << summary.changed << " of " << summary.files << " files differ from "
              << options.updateFrom.string() << "\n";
    return kExitSuccess;
}

}  // namespace

Command AddPackCommand(CLI::App& app) {
    auto command = std::make_shared<PackCommandOptions>();
    PackOptions* options = &command->pack;
    CLI::App* pack = app.add_subcommand(
        "pack",
        "Make a content build (Resources/, StreamingAssets/, project.manifest) from a source content tree");
    pack->add_option("source", options->source, "Source content tree (layout: docs/content.md)")
        ->required()
        ->check(check::Folder());
    pack->add_option(
            "output", options->output,
            "Content build folder to make; an existing one is replaced only when it is empty or a build")
        ->required();
    pack->add_flag("--encrypt", options->encrypt,
                   "Ship every .lua and .json asset and loose resource in the encrypted text format "
                   "(build_config, resources_config and the manifest stay plain)");
    auto* updateFrom = pack->add_option("--update-from", command->updateFrom,
                                        "Old content build (one that devices have) to make a hot update from")
                           ->check(check::Folder());
    auto* update = pack->add_option("--update", command->update,
                                    "Folder to write the hot update to: the changed files, the new "
                                    "resources_config.json and project.manifest, served as they lie");
    updateFrom->needs(update);
    update->needs(updateFrom);
    return {pack, [command] {
                if (!command->update.empty())
                    CheckUpdatePaths(command->pack.source, command->pack.output, command->updateFrom,
                                     command->update);
                const int packed = Pack(command->pack);
                return packed == kExitSuccess && !command->update.empty() ? PackUpdate(*command) : packed;
            }};
}

}  // namespace zef::app
