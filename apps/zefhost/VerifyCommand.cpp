// `zefhost verify DIR`: checks a content folder against its project.manifest; exit code 0
// when every listed file has its digest, 1 when not.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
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

}  // namespace

void AddVerifyCommand(CLI::App& app) {
    auto dir = std::make_shared<std::string>();
    CLI::App* verify = app.add_subcommand(
        "verify", "Check a content folder against its project.manifest (exit 0: complete, 1: not)");
    verify->add_option("dir", *dir, "Content folder holding project.manifest (a content build made by pack)")
        ->required()
        ->check(CLI::ExistingDirectory);
    verify->callback([dir] {
        try {
            SetExitCode(Verify(*dir));
        } catch (const std::exception& error) {
            std::cerr << "zefhost verify: " << error.what() << "\n";
            SetExitCode(1);
        }
    });
}

}  // namespace zef::app
