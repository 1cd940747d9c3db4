// `zefhost pack SRC OUT [--encrypt]`: makes a content build from a source content tree
// (docs/content.md).
#include <unistd.h>

#include <iostream>
#include <memory>

#include "Commands.h"
#include "contentbuild/ContentPacker.h"
#include "contentbuild/ProgressView.h"

namespace zef::app {
namespace {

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
    for (const std::string& warning : summary.warnings) std::cerr << "zefhost pack: warning: " << warning << "\n";
    std::cout << "packed " << options.output.string() << ": " << summary.packages << " packages, "
              << summary.archives << " archives, " << summary.assets << " assets, " << summary.resources
              << " loose resources, " << summary.files << " files" << (options.encrypt ? ", encrypted" : "")
              << "\n";
    return kExitSuccess;
}

}  // namespace

Command AddPackCommand(CLI::App& app) {
    auto options = std::make_shared<PackOptions>();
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
    return {pack, [options] { return Pack(*options); }};
}

}  // namespace zef::app
