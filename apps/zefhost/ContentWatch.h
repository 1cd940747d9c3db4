#pragma once
// `zefhost run SRC --watch`: watches a source content tree (inotify, every folder of it) and,
// once a change has settled, packs the tree again and makes a soft restart of the running
// content, so a window stays open and the scripts' own restart paths run.
//
// A change that breaks the content (a script that does not compile, a template that does not
// read, a tree that does not pack) leaves the cached build as it was and the running world
// as it is: the fault is logged once as a warning, in one line naming the file and line, and
// handed to `showProblem` (the window draws it over the screen) until a change packs again,
// when `showProblem` gets the empty text.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "SourceRun.h"
#include "engine/loop/Player.h"

namespace zef::app {

class ContentWatch {
  public:
    using ProblemView = std::function<void(const std::string& problem)>;
    // Throws std::runtime_error when the tree cannot be watched.
    ContentWatch(engine::Player& player, const SourceBuild& build, ProblemView showProblem);
    ~ContentWatch();
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

  private:
    using Clock = std::chrono::steady_clock;

    void OnFrame();
    // Reads every pending event; the last path that changed, if any did.
    std::optional<std::filesystem::path> TakeChanges();
    void WatchFolder(const std::filesystem::path& folder);
    void Reload();

    engine::Player& mPlayer;
    const SourceBuild& mBuild;
    ProblemView mShowProblem;
    int mInotify = -1;
    std::map<int, std::filesystem::path> mFolders;  // watch descriptor -> folder
    std::optional<Clock::time_point> mLastChange;   // of changes not yet packed
    std::filesystem::path mChanged;
    std::string mProblem;  // why the last change was refused; empty once one packs
    engine::Player::FrameHookId mHook = 0;
};

}  // namespace zef::app
