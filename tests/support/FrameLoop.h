#pragma once
// Drives a player's frames in real time while loopback servers answer: one frame, then 1 ms
// for the servers, until `done` holds or `limit` has passed. Gives whether `done` holds.
#include <chrono>
#include <thread>

#include "engine/loop/Player.h"

namespace zef::test {

template <typename Condition>
bool StepUntil(engine::Player& player, Condition done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        player.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace zef::test
