/*
 * Turns file changes in a source tree into a repack and a soft restart, all from a frame hook on
 * the player. Each frame drains the pending inotify events; a change stamps the time, and a later
 * frame without events starts the reload once the settle time has passed. The reload updates the
 * build and restarts the game, or reports the fault and leaves the game running. The stamp is also
 * the mark of pending work: it is cleared as a reload begins, so a refused change is not tried
 * again until another event arrives.
 */
#include "ContentWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "contentbuild/SourceTree.h"
#include "engine/log/EngineLog.h"
#include "shell/LuaManager.h"

namespace zef::app {

namespace fs = std::filesystem;

namespace {

// Editors write a file in several steps (a temporary, a rename, a chmod): the pack waits
// until the tree has been quiet this long.
constexpr auto kSettleTime = std::chrono::milliseconds(40);
// A write counts when the file is closed, not at each modification, and a save by renaming a
// temporary over the file shows up as IN_MOVED_TO.
constexpr std::uint32_t kChangeEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF;

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

ContentWatch::ContentWatch(engine::Player& player, const SourceBuild& build, ProblemView showProblem)
    : mPlayer(player), mBuild(build), mShowProblem(std::move(showProblem)) {
    mInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mInotify < 0) throw std::runtime_error(std::string("cannot watch files: ") + std::strerror(errno));
    WatchFolder(build.source());
    // The iterator does not yield the root itself, which is why the root is watched separately
    // above. Linked folders are left out.
    for (const auto& entry : fs::recursive_directory_iterator(build.source())) {
        if (entry.is_directory() && !entry.is_symlink()) WatchFolder(entry.path());
    }
    // Added last, so a throw above leaves no hook holding a pointer to an object that was never
    // completed.
    mHook = player.AddFrameHook([this] { OnFrame(); });
}

ContentWatch::~ContentWatch() {
    mPlayer.RemoveFrameHook(mHook);
    close(mInotify);
}

void ContentWatch::WatchFolder(const fs::path& folder) {
    const int watch = inotify_add_watch(mInotify, folder.c_str(), kChangeEvents | IN_ONLYDIR);
    if (watch < 0) {
        throw std::runtime_error("cannot watch '" + folder.string() + "': " + std::strerror(errno));
    }
    // inotify gives the same descriptor for a folder it already watches, so adding one again
    // replaces its path here.
    mFolders[watch] = folder;
}

std::optional<fs::path> ContentWatch::TakeChanges() {
    std::optional<fs::path> changed;
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t length = read(mInotify, buffer.data(), buffer.size());
        // The descriptor is non-blocking: once the queue is empty read returns -1, which ends the
        // loop without holding up the frame.
        if (length <= 0) return changed;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Events vary in size, a header plus len bytes of name, so the position moves on
            // before the skip below can be taken.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = mFolders.find(event->wd);
            if (folder == mFolders.end()) continue;
            // An event about the watched folder itself carries no name.
            const fs::path path = event->len > 0 ? folder->second / event->name : folder->second;
            // A folder made inside the tree is watched from now on.
            if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && (event->mask & IN_ISDIR)) WatchFolder(path);
            if (event->mask & IN_IGNORED) mFolders.erase(folder);
            changed = path;
        }
    }
}

void ContentWatch::OnFrame() {
    // Every new change starts the wait again: with events at 0 and 30 ms, the reload comes at 70
    // ms at the earliest.
    if (auto changed = TakeChanges()) {
        mChanged = *changed;
        mLastChange = Clock::now();
        return;
    }
    if (mLastChange && Clock::now() - *mLastChange >= kSettleTime) Reload();
}

void ContentWatch::Reload() {
    const auto start = *mLastChange;
    mLastChange.reset();
    const std::string changed = fs::relative(mChanged, mBuild.source()).generic_string();
    try {
        const PackSummary summary = mBuild.Update();
        engine::EngineLog::Info("[Watch] " + changed + " changed: repacked " +
                                std::to_string(summary.archives - summary.reusedArchives) + " of " +
                                std::to_string(summary.archives) + " archives " +
                                std::to_string(MillisecondsSince(start)) +
                                " ms after the change; restarting the content");
        if (!mProblem.empty()) mShowProblem("");
        // Forgetting the problem lets the same fault be reported again if a later change brings it
        // back.
        mProblem.clear();
        LuaManager::RestartGame();
    } catch (const std::exception& error) {
        const std::string problem = error.what();
        if (problem == mProblem) return;  // the same fault, still there: said once
        mProblem = problem;
        engine::EngineLog::Warning("[Watch] " + problem + " (the last good content keeps running)");
        mShowProblem(problem);
    }
}

}  // namespace zef::app
