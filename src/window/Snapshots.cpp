/*
 * Splits a FRAME:FILE text into a request, and from a hook the player runs at the end of a frame
 * draws the world and writes the pictures asked for that frame. The hook holds a pointer to the
 * object, so the destructor removes it, and the player must outlive the object. Faults are kept
 * beside their requests for Failures to report after the run.
 */
#include "window/Snapshots.h"

#include <stdexcept>

#include "engine/loop/Time.h"
#include "window/PngFile.h"

namespace zef::window {

std::optional<SnapshotRequest> ParseSnapshotRequest(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    SnapshotRequest request{0, text.substr(colon + 1)};
    for (std::size_t i = 0; i < colon; ++i) {
        // The size test comes before the next digit is added, so the number reaches 10,000,000,009
        // at most and cannot overflow 64 bits.
        if (text[i] < '0' || text[i] > '9' || request.frame > 1'000'000'000) return std::nullopt;
        request.frame = request.frame * 10 + (text[i] - '0');
    }
    if (request.frame < 1) return std::nullopt;
    return request;
}

Snapshots::Snapshots(engine::Player& player, std::vector<SnapshotRequest> requests)
    : mPlayer(player),
      mRequests(std::move(requests)),
      mErrors(mRequests.size()),
      mTried(mRequests.size(), false),
      mRenderer(player.screen().width(), player.screen().height()) {
    // Added last, so a renderer that throws leaves no hook behind.
    mHook = player.AddFrameEndHook([this] { AtFrameEnd(); });
}

Snapshots::~Snapshots() {
    mPlayer.RemoveFrameEndHook(mHook);
}

void Snapshots::AtFrameEnd() {
    const std::int64_t frame = engine::Time::frameCount();
    bool drawn = false;
    for (std::size_t i = 0; i < mRequests.size(); ++i) {
        if (mRequests[i].frame != frame) continue;
        mTried[i] = true;
        try {
            // Requests for the same frame share one drawing; after a drawing that threw, the next
            // request tries again.
            if (!drawn) mRenderer.Draw(mPlayer.world());
            drawn = true;
            WritePng(mRenderer.Read(), mRequests[i].path);
        } catch (const std::runtime_error& error) {
            mErrors[i] = error.what();
        }
    }
}

std::vector<std::string> Snapshots::Failures() const {
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < mRequests.size(); ++i) {
        const std::string frame = "frame " + std::to_string(mRequests[i].frame);
        if (!mTried[i]) failures.push_back("the run ended before " + frame + ", so '" + mRequests[i].path + "' was not written");
        else if (!mErrors[i].empty()) failures.push_back(frame + ": " + mErrors[i]);
    }
    return failures;
}

}  // namespace zef::window
