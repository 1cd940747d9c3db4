#pragma once
// The state-machine animator: a controller (shared, like an asset) names states, each
// playing one clip, and the transitions a trigger takes from a state (or from any state) to
// another. The animator plays the current state's clip, firing its events, and takes a
// transition when its trigger is set; a trigger stays set until a transition uses it or it
// is reset. Disabling the component stops it.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipPlayback.h"
#include "engine/object/Component.h"

namespace zef::engine {

class AnimatorController {
  public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string trigger;
        std::string to;
    };

    std::string name;
    // The first state is the default one.
    std::vector<State> states;
    std::vector<Transition> transitions;

    void AddState(std::string stateName, std::shared_ptr<AnimationClip> clip);
    void AddTransition(std::string from, std::string trigger, std::string to);
    const State* FindState(std::string_view stateName) const;
    // Every state's clip, each once, in state order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

    // A clip by its asset name; null when there is none.
    using ClipLoader = std::function<std::shared_ptr<AnimationClip>(const std::string& assetName)>;
    // A controller from its file (".controller.json", docs/content.md), each clip asset it
    // names loaded once through `loadClip`. Throws std::runtime_error naming the member at
    // fault; a clip that is missing or bad is a fault of the state naming it.
    static std::shared_ptr<AnimatorController> FromJson(std::string name, std::string_view text,
                                                        const ClipLoader& loadClip);
};

// The controller in the asset `assetName` ("ui/button.controller.json" makes "button"), its
// clips read by the same reader; null when there is no such asset. Throws as FromJson does.
std::shared_ptr<AnimatorController> LoadControllerAsset(const std::string& assetName,
                                                        const AssetTextReader& readText);

class Animator : public Behaviour {
  public:
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return mController; }
    // Enters the controller's default state.
    void SetController(std::shared_ptr<AnimatorController> controller);

    void SetTrigger(const std::string& name) { mTriggers.insert(name); }
    void ResetTrigger(const std::string& name) { mTriggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return mTriggers.contains(name); }
    // Enters the state from its start; false when the controller has no such state.
    bool Play(std::string_view stateName);
    const std::string& currentStateName() const { return mState; }
    // Takes a transition whose trigger is set, then advances the clock by `dt`.
    void Sample(float dt);

    void Update() override;
    void OnDisable() override { mPlayback.Stop(); }

  private:
    void TakeTransition();

    std::shared_ptr<AnimatorController> mController;
    std::set<std::string, std::less<>> mTriggers;
    std::string mState;
    ClipPlayback mPlayback;
};

}  // namespace zef::engine
