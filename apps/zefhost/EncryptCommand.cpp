// `zefhost encrypt IN OUT`: writes a script or JSON text in the encrypted text format the
// host's loaders recognise and decrypt.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "util/XXTEA.h"

namespace zef::app {
namespace {

struct EncryptOptions {
    std::string input;
    std::string output;
};

int Encrypt(const EncryptOptions& options) {
    const std::optional<std::string> read = ReadWholeFile(options.input);
    if (!read) throw std::runtime_error("cannot read " + options.input);
    const std::string& text = *read;
    if (XXTEA::IsZefResEncrypt(text)) throw std::runtime_error(options.input + " is already encrypted");
    // Written beside the target and renamed, so a failed run never leaves half a file.
    const std::filesystem::path target(options.output);
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << XXTEA::ZefResEncrypt(text);
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, target);
    return kExitSuccess;
}

}  // namespace

Command AddEncryptCommand(CLI::App& app) {
    auto options = std::make_shared<EncryptOptions>();
    CLI::App* encrypt = app.add_subcommand("encrypt", "Write a text file in the encrypted text format");
    encrypt->add_option("input", options->input, "Plain text file (a script or JSON text)")
        ->required()
        ->check(check::File());
    encrypt->add_option("output", options->output, "Encrypted file to write")->required();
    return {encrypt, [options] { return Encrypt(*options); }};
}

}  // namespace zef::app
