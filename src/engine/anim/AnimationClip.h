#pragma once
// An animation clip: a name, a length in seconds, whether it loops, its animation events (at
// a time, the handler of that name is called on the animated object's components with the
// event's parameters) and its property curves (each moves one property of the object or of a
// child at a path below it: position, scale, rotation or colour, one axis or channel each).
// Clips are shared: events and curves added to a clip apply to every component that plays it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace zef::engine {

class GameObject;

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// What a curve moves. Position x and y of a screen element are its anchored position;
// rotation curves give local Euler angles in degrees (an axis without a curve counts as 0);
// colour channels are those of the object's UI graphic or sprite renderer.
enum class CurveProperty {
    PositionX, PositionY, PositionZ,
    ScaleX, ScaleY, ScaleZ,
    RotationX, RotationY, RotationZ,
    ColorR, ColorG, ColorB, ColorA,
};

struct ClipCurve {
    std::string path;  // child names joined by "/"; empty for the animated object itself
    CurveProperty property = CurveProperty::PositionX;
    AnimationCurve curve;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool loops = false)
        : name(std::move(clipName)), length(clipLength), loop(loops) {}

    std::string name;
    float length = 0;
    bool loop = false;

    const std::vector<AnimationEvent>& events() const { return mEvents; }
    // Keeps the events in time order (equal times in the order added).
    void AddEvent(AnimationEvent event);
    const std::vector<ClipCurve>& curves() const { return mCurves; }
    void AddCurve(ClipCurve curve) { mCurves.push_back(std::move(curve)); }

    // A clip from its file (".anim.json", docs/content.md); throws std::runtime_error naming
    // the member at fault.
    static std::shared_ptr<AnimationClip> FromJson(std::string name, std::string_view text);

  private:
    std::vector<AnimationEvent> mEvents;
    std::vector<ClipCurve> mCurves;
};

// How animation assets that name each other are read: the text of the asset of that name
// (decrypted when the content is encrypted), nullopt when there is none.
using AssetTextReader = std::function<std::optional<std::string>(const std::string& assetName)>;

// The clip in the asset `assetName` ("ui/press.anim.json" makes the clip "press"); null when
// there is no such asset. Throws std::runtime_error naming the fault when it is not a clip.
std::shared_ptr<AnimationClip> LoadClipAsset(const std::string& assetName, const AssetTextReader& readText);
// The asset's file name without its folder and `suffix`: the name of what it holds.
std::string AssetObjectName(std::string_view assetName, std::string_view suffix);

// Sets what the clip's curves give at `time` on `target` and the children they name; a
// curve whose path names no live child is skipped.
void SampleCurves(const AnimationClip& clip, float time, GameObject& target);

// Animation events are delivered through one dispatcher, which the script layer installs to
// call the handler by name on the object's components (without one, events are dropped).
using AnimationEventDispatcher = std::function<void(GameObject& target, const AnimationEvent& event)>;
void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher);
void DispatchAnimationEvent(GameObject& target, const AnimationEvent& event);

}  // namespace zef::engine
