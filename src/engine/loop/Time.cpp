/*
 * Answers time queries from the current player's state, looked up anew on each call, with a
 * constant default state standing in when there is no player. The setters write into that same
 * state and do nothing without a player.
 */
#include "engine/loop/Time.h"

#include "engine/loop/Player.h"

namespace zef::engine {

namespace {
const TimeState kNoTime;

const TimeState& Current() {
    const Player* player = Player::Current();
    return player ? player->time() : kNoTime;
}
}  // namespace

float Time::time() {
    return static_cast<float>(Current().time);
}

float Time::deltaTime() {
    const TimeState& state = Current();
    // With the default step this gives 0.02 inside a fixed step, however long the frame itself
    // was.
    return static_cast<float>(state.inFixedStep ? state.fixedDeltaTime : state.deltaTime);
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(Current().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Current().fixedDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(Current().timeScale);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Current().realtimeSinceStartup);
}
std::int64_t Time::frameCount() {
    return Current().frameCount;
}
double Time::timeAsDouble() {
    return Current().time;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN steps are ignored and the old one stays.
    if (Player* player = Player::Current(); player && seconds > 0) player->time().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // Unlike the step, a scale of 0 is accepted.
    if (Player* player = Player::Current(); player && scale >= 0) player->time().timeScale = scale;
}

}  // namespace zef::engine
