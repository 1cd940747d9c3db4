// `zefhost verify DIR`: checks a content folder against its project.manifest; exit code 0
// when every listed file has its digest, 1 when not. `zefhost verify --update UPDATE_DIR
// --against OLD_BUILD` checks a hot update before it is published.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
#include "contentbuild/CandyUpdate.h"
#include "contentbuild/ContentVerifier.h"
#include "contentbuild/ProgressView.h"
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

int Verify(const std::string& dir) {
    ProgressView view(std::cout, isatty(STDOUT_FILENO) == 1);
    VerifyResult result;
    {
        VerifyLogSink sink(view);
        try {
            result = VerifyContentBuild(
                dir, [&view](const BuildProgress& step) { view.Show(step.done, step.total, step.item); });
        } catch (...) {
            view.Break();
            throw;
        }
    }
    view.Break();
    std::cout << Format("[HotCandy] 路径: {0} -> 资源{1}完整, 检查耗时 {2} 毫秒", dir,
                        result.complete ? "是" : "不", result.elapsed.count())
              << "\n";
    return result.complete ? 0 : 1;
}

int VerifyUpdateFolder(const std::string& update, const std::string& against) {
    const UpdateCheck check = VerifyUpdate(update, against);
    for (const std::string& problem : check.problems) std::cerr << "zefhost verify: " << problem << "\n";
    std::cout << "update " << update << ": " << check.files << " files, " << check.fromOldBuild
              << " taken from " << against << (check.ok() ? ", good to publish" : ", NOT usable") << "\n";
    return check.ok() ? 0 : 1;
}

struct VerifyOptions {
    std::string dir;
    std::string update;
    std::string against;
};

}  // namespace

void AddVerifyCommand(CLI::App& app) {
    auto options = std::make_shared<VerifyOptions>();
    CLI::App* verify =
        app.add_subcommand("verify",
                           "Check a content folder against its project.manifest, or a hot update against the "
                           "build devices have (exit 0: good, 1: not)");
    auto* dir = verify
                    ->add_option("dir", options->dir,
                                 "Content folder holding project.manifest (a content build made by pack)")
                    ->check(CLI::ExistingDirectory);
    auto* update = verify
                       ->add_option("--update", options->update,
                                    "Hot update folder made by pack --update: check that a device with "
                                    "--against's build can complete and prove it")
                       ->check(CLI::ExistingDirectory);
    auto* against = verify->add_option("--against", options->against, "The old build the update is for")
                        ->check(CLI::ExistingDirectory);
    update->needs(against);
    against->needs(update);
    dir->excludes(update);
    verify->require_option(1, 2);
    verify->callback([options] {
        try {
            SetExitCode(options->update.empty() ? Verify(options->dir)
                                                : VerifyUpdateFolder(options->update, options->against));
        } catch (const std::exception& error) {
            std::cerr << "zefhost verify: " << error.what() << "\n";
            SetExitCode(1);
        }
    });
}

}  // namespace zef::app
