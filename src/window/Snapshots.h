#pragma once
// `zefhost run --snapshot FRAME:FILE.png`: at the end of each frame named (frames count from
// 1), draws the world through FrameRenderer and writes the picture to its file. Frames are
// drawn once all of that frame's updates, GUI pass and destructions are done, so a snapshot
// is what a window would show for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/Player.h"
#include "window/FrameRenderer.h"

namespace zef::window {

struct SnapshotRequest {
    std::int64_t frame = 0;
    std::string path;
};

// "FRAME:FILE" with FRAME a whole number of at least 1 and FILE not empty; nullopt otherwise.
std::optional<SnapshotRequest> ParseSnapshotRequest(const std::string& text);

class Snapshots {
  public:
    // Throws std::runtime_error when the drawing target cannot be made (no font, no SDL).
    Snapshots(engine::Player& player, std::vector<SnapshotRequest> requests);
    ~Snapshots();
    Snapshots(const Snapshots&) = delete;
    Snapshots& operator=(const Snapshots&) = delete;

    // One line for each picture not written: its frame never came, or writing it failed.
    std::vector<std::string> Failures() const;

  private:
    void AtFrameEnd();

    engine::Player& mPlayer;
    std::vector<SnapshotRequest> mRequests;
    std::vector<std::string> mErrors;  // per request: empty until tried, then "" or the fault
    std::vector<bool> mTried;
    FrameRenderer mRenderer;
    engine::Player::FrameHookId mHook = 0;
};

}  // namespace zef::window
