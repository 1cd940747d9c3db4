// `zefhost verify DIR`: checks a content folder against its project.manifest; exit code 0
// when every listed file has its digest, 1 when not. After the check's own lines it sums up
// in plain words: how many files were checked, and the file that is missing or differs (or
// what is wrong with the manifest).
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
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

std::string Summary(const VerifyResult& result) {
    std::string summary = Format("checked {0} of {1} files: ", result.checked, result.listed);
    if (result.complete) return summary + "all match the manifest";
    if (result.listed == 0) return summary + "the manifest lists no file";
    return summary + result.firstDifference + (result.missing ? " is missing" : " differs from the manifest");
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

}  // namespace

Command AddVerifyCommand(CLI::App& app) {
    auto dir = std::make_shared<std::string>();
    CLI::App* verify = app.add_subcommand(
        "verify", "Check a content folder against its project.manifest");
    verify->footer("Exit codes: 0 every listed file matches, 1 not (or no readable manifest), 2 usage error.");
    verify->add_option("dir", *dir, "Content folder holding project.manifest (a content build made by pack)")
        ->required()
        ->check(check::Folder());
    return {verify, [dir] { return Verify(*dir); }};
}

}  // namespace zef::app
