#pragma once
// The two components that play a skeleton: SkeletonAnimation in the scene, SkeletonGraphic
// as a UI graphic (tinted by its colour, drawn in its rectangle). Both make their animation
// state when they get skeleton data, start `startingAnimation` when it is set (templates set
// it by name), and advance the state every frame by deltaTime × timeScale.
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/ui/Graphic.h"

namespace zef::engine {

// What both renderers share; not a component itself.
class SkeletonPlayer {
  public:
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    const std::shared_ptr<SkeletonData>& skeletonData() const { return mData; }
    // A new animation state for the data, with the starting animation set when it exists.
    void SetSkeletonData(std::shared_ptr<SkeletonData> data);
    // Null until there is skeleton data.
    AnimationState* AnimationStateOf() const { return mState.get(); }
    const std::shared_ptr<AnimationState>& sharedState() const { return mState; }

  protected:
    void Advance(float dt);
    void StartIfNeeded();

  private:
    std::shared_ptr<SkeletonData> mData;
    std::shared_ptr<AnimationState> mState;
    bool mStarted = false;
};

class SkeletonAnimation : public Behaviour, public SkeletonPlayer {
  public:
    Color skeletonColor = Color::White();
    void Start() override { StartIfNeeded(); }
    void Update() override;
};

class SkeletonGraphic : public Graphic, public SkeletonPlayer {
  public:
    void Start() override { StartIfNeeded(); }
    void Update() override;
};

}  // namespace zef::engine
