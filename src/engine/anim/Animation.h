#pragma once
// The clip-list animation component: a set of named clips, one of them the default, and at
// most one playing at a time; its clock advances every frame and fires the clip's events.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipPlayback.h"
#include "engine/object/Component.h"

namespace zef::engine {

class Animation : public Behaviour {
  public:
    // The default clip, played by Play() and when the component starts.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;

    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return mClips; }
    // Adds the clip (the default one too when there is none yet); a clip of the same name is
    // replaced.
    void AddClip(std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(mClips.size()); }

    // Starts the clip from its beginning; false when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop() { mPlayback.Stop(); }
    bool isPlaying() const { return mPlayback.playing(); }
    bool IsPlaying(std::string_view name) const;
    float time() const { return mPlayback.time(); }
    // Advances the clock by `dt` (the frame does it with deltaTime).
    void Sample(float dt);

    void Start() override;
    void Update() override;
    void OnDisable() override { Stop(); }

  private:
    std::vector<std::shared_ptr<AnimationClip>> mClips;
    ClipPlayback mPlayback;
};

}  // namespace zef::engine
