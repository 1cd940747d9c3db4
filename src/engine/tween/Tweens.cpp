#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/log/EngineLog.h"
#include "engine/log/TracedException.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/tween/TweenLog.h"

namespace zef::engine {
namespace {

constexpr const char* kRunnerObjectName = "[Tweens]";

}  // namespace

void TweenRunner::Update() { StepAll(Time::deltaTime()); }

void TweenRunner::StepAll(float dt) {
    // Tweens started by a tween's own callback are appended while the list is walked, so the
    // walk goes by index up to the count it began with; tweens leave the list only after it.
    const std::size_t count = mTweens.size();
    mStepping = true;
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *mTweens[i];
        try {
            tween.Step(dt);
        } catch (const std::exception& error) {
            tween.Kill();
            // Logged as an error of a frame is: a script's traceback goes to the stack trace,
            // which crash reports never carry, not into the line.
            const auto* traced = dynamic_cast<const TracedException*>(&error);
            EngineLog::Write({LogType::Warning,
                              std::string(kTweenCaughtErrorPrefix) + (traced ? traced->Message() : error.what()),
                              traced ? traced->Traceback() : std::string()});
        }
    }
    mStepping = false;
    if (!IsAlive()) {
        mTweens.clear();  // destroyed by a tween's callback during the walk
        return;
    }
    std::erase_if(mTweens, [](const std::shared_ptr<Tween>& tween) { return !tween->isActive(); });
}

void TweenRunner::OnDestroy() {
    if (!mStepping) mTweens.clear();
}

TweenRunner* Tweens::FindRunner() {
    Player* player = Player::Current();
    if (player == nullptr) return nullptr;
    GameObject* holder = player->world().FindByPath(kRunnerObjectName);
    return holder ? holder->GetComponent<TweenRunner>() : nullptr;
}

void Tweens::Start(std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("no tween to start");
    TweenRunner* runner = FindRunner();
    if (runner == nullptr) {
        Player* player = Player::Current();
        if (player == nullptr) throw std::logic_error("tweens need a player to run them");
        GameObject* holder = player->world().CreateGameObject(kRunnerObjectName);
        player->world().DontDestroyOnLoad(holder);
        runner = holder->AddComponent<TweenRunner>();
    }
    runner->Add(std::move(tween));
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenRunner* runner = FindRunner();
    if (runner == nullptr || target == nullptr) return 0;
    int killed = 0;
    for (const auto& tween : std::vector(runner->tweens())) {
        if (tween->isActive() && tween->HasTarget(target)) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::KillAll(bool complete) {
    TweenRunner* runner = FindRunner();
    if (runner == nullptr) return 0;
    int killed = 0;
    for (const auto& tween : std::vector(runner->tweens())) {
        if (tween->isActive()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::Count() {
    TweenRunner* runner = FindRunner();
    if (runner == nullptr) return 0;
    return static_cast<int>(std::count_if(runner->tweens().begin(), runner->tweens().end(),
                                          [](const auto& tween) { return tween->isActive(); }));
}

int Tweens::CountOf(const Object* target) {
    TweenRunner* runner = FindRunner();
    if (runner == nullptr) return 0;
    return static_cast<int>(std::count_if(runner->tweens().begin(), runner->tweens().end(), [&](const auto& tween) {
        return tween->isActive() && tween->HasTarget(target);
    }));
}

}  // namespace zef::engine
