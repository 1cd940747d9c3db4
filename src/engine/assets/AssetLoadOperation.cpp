/*
 * Defers asset loads through one queue shared by the whole process. Scheduling wraps the callable
 * in an operation, hooks the pump into the current player if needed, and appends it; pumping takes
 * the batch and runs it in queue order. The queue has no lock, so both must happen on one thread.
 */
#include "engine/assets/AssetLoadOperation.h"

#include <exception>
#include <vector>

#include "engine/log/EngineLog.h"
#include "engine/loop/Player.h"

namespace zef::engine {

namespace {

struct LoadQueue {
    std::vector<std::shared_ptr<AssetLoadOperation>> pending;
    // Expires when the hooked player goes, so a new player gets hooked again.
    std::weak_ptr<void> playerHook;
    const Player* hookedPlayer = nullptr;
};

LoadQueue& Queue() {
    static LoadQueue queue;
    return queue;
}

void HookIntoCurrentPlayer(LoadQueue& queue) {
    Player* player = Player::Current();
    if (!player || (!queue.playerHook.expired() && queue.hookedPlayer == player)) return;
    auto registration = std::make_shared<char>();
    player->AddFrameHook([registration] { PumpAssetLoads(); });
    queue.playerHook = registration;
    queue.hookedPlayer = player;
}

}  // namespace

std::shared_ptr<AssetLoadOperation> AssetLoadOperation::Schedule(Load load) {
    auto operation = std::make_shared<AssetLoadOperation>();
    operation->mLoad = std::move(load);
    LoadQueue& queue = Queue();
    HookIntoCurrentPlayer(queue);
    queue.pending.push_back(operation);
    return operation;
}

void AssetLoadOperation::Run() {
    try {
        mAsset = mLoad();
    } catch (const std::exception& error) {
        mError = error.what();
        EngineLog::Error("asynchronous asset load failed: " + mError);
    }
    // Frees whatever the callable captured before completion is signalled, since callers may keep
    // the operation long afterwards.
    mLoad = nullptr;
    Complete();
}

void PumpAssetLoads() {
    // Emptying the queue first lets a running load schedule another without changing the vector
    // being looped over.
    const auto batch = std::move(Queue().pending);
    Queue().pending.clear();
    for (const auto& operation : batch) operation->Run();
}

}  // namespace zef::engine
