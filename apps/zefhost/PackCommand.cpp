// `zefhost pack SRC OUT [--encrypt] [--update-from OLD_BUILD --update UPDATE_DIR]
// [--sign KEY.pem]`: makes a content build from a source content tree, optionally the hot
// update from an older build to it, and signs their manifests (docs/content.md).
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>

#include "Commands.h"
#include "contentbuild/CandyUpdate.h"
#include "contentbuild/ContentPacker.h"
#include "contentbuild/ProgressView.h"
#include "hotupdate/ManifestSignature.h"

namespace zef::app {
namespace {

// An empty path means the option was not given. The two update paths come together or not at all,
// so testing `update` is enough to know whether an update is wanted.
struct PackCommandOptions {
    PackOptions pack;
    std::filesystem::path updateFrom;
    std::filesystem::path update;
    std::filesystem::path signingKey;
};

int Pack(const PackOptions& options) {
    // The view is told whether standard output is a terminal or is going to a file or pipe.
    ProgressView view(std::cout, isatty(STDOUT_FILENO) == 1);
    PackSummary summary;
    try {
        summary = PackContent(
            options, [&view](const BuildProgress& step) { view.Show(step.done, step.total, step.item); });
    } catch (...) {
        // The progress view is broken off on this path too, before the error reaches the caller
        // and is printed. The bare throw passes on the original exception with its type intact.
        view.Break();
        throw;
    }
    view.Break();
    // Warnings go to standard error and do not change the exit code, so the summary on standard
    // output stays apart from them.
    for (const std::string& warning : summary.warnings)
        std::cerr << "zefhost pack: warning: " << warning << "\n";
    std::cout << "packed " << options.output.string() << ": " << summary.packages << " packages, "
              << summary.archives << " archives, " << summary.assets << " assets, " << summary.resources
              << " loose resources, " << summary.files << " files" << (options.encrypt ? ", encrypted" : "")
              << "\n";
    return kExitSuccess;
}

// Compares the finished build with the old one, so it can run only after Pack has written the
// output folder.
int PackUpdate(const PackCommandOptions& options) {
    const UpdateSummary summary = MakeUpdate(options.pack.output, options.updateFrom, options.update);
    std::cout << "update " << options.update.string() << ": version " << summary.version << ", "
              << summary.changed << " of " << summary.files << " files differ from "
              << options.updateFrom.string() << "\n";
    return kExitSuccess;
}

// The steps run in a fixed order: check the update paths, read the key, pack, sign the build, make
// the update, sign the update. The paths are checked first so that a bad combination is refused
// before the pack starts. Failures travel as exceptions, which skip the remaining steps.
int PackAndSign(const PackCommandOptions& options) {
    if (!options.update.empty())
        CheckUpdatePaths(options.pack.source, options.pack.output, options.updateFrom, options.update);
    // The key is read first, so a bad one stops the pack before anything is written.
    std::optional<ManifestSigner> signer;
    if (!options.signingKey.empty()) signer.emplace(options.signingKey);
    int result = Pack(options.pack);
    // Signing waits for the pack, because the manifest to be signed is written by it.
    if (result == kExitSuccess && signer) signer->SignFolder(options.pack.output);
    if (result == kExitSuccess && !options.update.empty()) result = PackUpdate(options);
    // The update folder has a manifest of its own, so it gets a signature of its own, made with
    // the same key.
    if (result == kExitSuccess && signer && !options.update.empty()) signer->SignFolder(options.update);
    if (result == kExitSuccess && signer) std::cout << "signed " << ManifestSigner::SIGNATURE_FILE << " with " << options.signingKey.string() << "\n";
    return result;
}

}  // namespace

Command AddPackCommand(CLI::App& app) {
    auto command = std::make_shared<PackCommandOptions>();
    // A plain pointer into the shared options, used only while the command is set up. CLI11 keeps
    // references to the fields and fills them during parsing; the action's copy of `command` keeps
    // them alive until then.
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
    // Each needs the other: an old build without a target folder is refused, and so is a target
    // without an old build to compare with.
    updateFrom->needs(update);
    update->needs(updateFrom);
    pack->add_option("--sign", command->signingKey,
                     "Ed25519 private key (PEM, openssl genpkey -algorithm ed25519) to sign the build's and the "
                     "update's project.manifest with, into project.manifest.sig beside each")
        ->check(check::File());
    return {pack, [command] { return PackAndSign(*command); }};
}

}  // namespace zef::app
