// `zefhost verify DIR`: checks a content folder against its project.manifest; exit code 0
// when every listed file has its digest, 1 when not. After the check's own lines it sums up
// in plain words: how many files were checked, and which are missing and which differ, up to
// kNamesShown names of each (or what is wrong with the manifest). `zefhost verify --update UPDATE_DIR --against OLD_BUILD`
// checks a hot update before it is published.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "contentbuild/CandyUpdate.h"
#include "contentbuild/ContentVerifier.h"
#include "contentbuild/ProgressView.h"
#include "contentbuild/SourceTree.h"
#include "engine/log/LogSinks.h"
#include "util/Format.h"

namespace zef::app {
namespace {

// Shows the check's warnings (the file that differs) on standard error. The per-file outcome
// lines are left out: the command sums them up in one line of the same words.
class VerifyLogSink : public engine::LogSubscription {
  public:
    explicit VerifyLogSink(ProgressView& view) : mView(view) {}

  protected:
    void OnMessage(const engine::LogMessage& message) override {
        if (message.type == engine::LogType::Info) return;
        mView.Break();
        std::cerr << engine::FormatLogLine(message) << "\n";
    }

  private:
    ProgressView& mView;
};

// The summary names at most this many files of each kind, then says how many more.
constexpr std::size_t kNamesShown = 20;

// "2 are missing: a, b" / "1 differs from the manifest: c"; "" for none.
std::string Listing(const std::vector<std::string>& names, const char* one, const char* many) {
    if (names.empty()) return "";
    std::string text = Format("{0} {1}: ", names.size(), names.size() == 1 ? one : many);
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > kNamesShown) text += Format(" and {0} more", names.size() - kNamesShown);
    return text;
}

std::string Summary(const VerifyResult& result) {
    std::string summary = Format("checked {0} of {1} files: ", result.checked, result.listed);
    if (result.complete) return summary + "all match the manifest";
    if (result.listed == 0) return summary + "the manifest lists no file";
    const std::string missing = Listing(result.missing, "is missing", "are missing");
    const std::string differing = Listing(result.differing, "differs from the manifest", "differ from the manifest");
    return summary + missing + (missing.empty() || differing.empty() ? "" : "; ") + differing;
}

void PrintOutcome(const std::string& dir, const VerifyResult& result, const std::string& summary) {
    std::cout << Format("[HotCandy] 路径: {0} -> 资源{1}完整, 检查耗时 {2} 毫秒", dir,
                        result.complete ? "是" : "不", result.elapsed.count())
              << "\n"
              << summary << "\n";
}

int Verify(const std::string& dir) {
    ProgressView view(std::cout, isatty(STDOUT_FILENO) == 1);
    VerifyResult result;
    try {
        VerifyLogSink sink(view);
        result = VerifyContentBuild(
            dir, [&view](const BuildProgress& step) { view.Show(step.done, step.total, step.item); });
    } catch (const ContentBuildError& error) {
        view.Break();
        PrintOutcome(dir, result, std::string("checked 0 files: ") + error.what());
        return kExitFailure;
    }
    view.Break();
    PrintOutcome(dir, result, Summary(result));
    return result.complete ? kExitSuccess : kExitFailure;
}

int VerifyUpdateFolder(const std::string& update, const std::string& against) {
    const UpdateCheck check = VerifyUpdate(update, against);
    for (const std::string& problem : check.problems) std::cerr << "zefhost verify: " << problem << "\n";
    std::cout << "update " << update << ": " << check.files << " files, " << check.fromOldBuild
              << " taken from " << against << (check.ok() ? ", good to publish" : ", NOT usable") << "\n";
    return check.ok() ? kExitSuccess : kExitFailure;
}

struct VerifyOptions {
    std::string dir;
    std::string update;
    std::string against;
};

}  // namespace

Command AddVerifyCommand(CLI::App& app) {
    auto options = std::make_shared<VerifyOptions>();
    CLI::App* verify = app.add_subcommand("verify",
                                          "Check a content folder against its project.manifest, or a hot "
                                          "update against the build devices have");
    verify->footer(
        "Exit codes: 0 every listed file matches (an update: a device can complete and prove it), 1 not (or "
        "no "
        "readable manifest), 2 usage error.");
    auto* dir = verify
                    ->add_option("dir", options->dir,
                                 "Content folder holding project.manifest (a content build made by pack)")
                    ->check(check::Folder());
    auto* update = verify
                       ->add_option("--update", options->update,
                                    "Hot update folder made by pack --update: check that a device with "
                                    "--against's build can complete and prove it")
                       ->check(check::Folder());
    auto* against = verify->add_option("--against", options->against, "The old build the update is for")
                        ->check(check::Folder());
    update->needs(against);
    against->needs(update);
    dir->excludes(update);
    return {verify, [options] {
                if (options->dir.empty() && options->update.empty()) {
                    throw UsageError("give a content folder, or --update DIR --against OLD_BUILD");
                }
                return options->update.empty() ? Verify(options->dir)
                                               : VerifyUpdateFolder(options->update, options->against);
            }};
}

}  // namespace zef::app
