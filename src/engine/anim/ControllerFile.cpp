// The animator controller file (".controller.json"): states naming their clips by asset name,
// and the transitions triggers take between them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonText.h"

namespace zef::engine {
namespace {

using Json = nlohmann::json;
using jsonfields::Fail;
using jsonfields::Optional;
using jsonfields::Parsed;
using jsonfields::Text;

// A hand-written file: a misspelt member ("From") would otherwise be dropped without a word.
void RefuseUnknownMembers(const Json& object, std::initializer_list<std::string_view> known, const std::string& where) {
    // The callers have made sure this is an object; on a list, items() would give the indexes as
    // keys.
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) Fail(where, "unknown member \"" + key + "\"");
    }
}

// The index must be below the list's size, as the const element access does not check it.
const Json& ObjectAt(const Json& list, std::size_t i, const std::string& where) {
    if (!list[i].is_object()) Fail(where, "expected an object");
    return list[i];
}

// Used for state names and triggers. An empty "from" has a meaning of its own in ReadTransitions,
// so a state with an empty name could not be referred to there.
std::string NonEmptyText(const Json& json, const std::string& where) {
    std::string text = Text(json, where);
    if (text.empty()) Fail(where, "expected a text that is not empty");
    return text;
}

// States share a clip object when they name the same asset, so the controller lists it once.
class ClipsByName {
  public:
    // Only a reference to the loader is kept, so the loader must outlive this object; FromJson
    // uses both within one call.
    explicit ClipsByName(const AnimatorController::ClipLoader& load) : mLoad(load) {}

    // The first request for an asset loads it, and later ones return the same pointer. Names are
    // compared as written, so two spellings of one path load two clips.
    std::shared_ptr<AnimationClip> Get(const std::string& assetName, const std::string& where) {
        if (auto found = mClips.find(assetName); found != mClips.end()) return found->second;
        std::shared_ptr<AnimationClip> clip;
        // A fault inside the clip file is reported again with the state's place in front, so the
        // message names both the controller entry and the clip's own error. Exceptions that are
        // not a runtime_error pass through unchanged.
        try {
            clip = mLoad(assetName);
        } catch (const std::runtime_error& error) {
            Fail(where, error.what());
        }
        // A loader answers null when it finds no such asset; for a state that is an error, not an
        // empty clip.
        if (clip == nullptr) Fail(where, "no animation clip named '" + assetName + "'");
        // Stored only after a successful load, so the map holds no null clips.
        return mClips[assetName] = clip;
    }

  private:
    const AnimatorController::ClipLoader& mLoad;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> mClips;
};

// The states' names in a set, so that checking names stays quick in a long file.
using StateNames = std::set<std::string, std::less<>>;

// Adds the states in file order and returns their names. This has to be finished before
// ReadTransitions runs, which checks both ends of each transition against the whole set.
StateNames ReadStates(const Json& json, const std::string& where, ClipsByName& clips, AnimatorController& controller) {
    const Json* states = Optional(json, "states");
    if (states == nullptr || !states->is_array() || states->empty())
        Fail(where + ".states", "expected a list of at least one state");
    StateNames names;
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string at = where + ".states[" + std::to_string(i) + "]";
        const Json& state = ObjectAt(*states, i, at);
        RefuseUnknownMembers(state, {"name", "clip"}, at);
        const Json* name = Optional(state, "name");
        const Json* clip = Optional(state, "clip");
        if (name == nullptr || clip == nullptr) Fail(at, "a state needs a \"name\" and a \"clip\"");
        std::string stateName = NonEmptyText(*name, at + ".name");
        // The set takes a copy and reports whether the name was new, so this must come before the
        // name is moved into the controller.
        if (!names.insert(stateName).second) Fail(at + ".name", "a second state named \"" + stateName + "\"");
        controller.AddState(std::move(stateName), clips.Get(Text(*clip, at + ".clip"), at + ".clip"));
    }
    return names;
}

std::string StateName(const Json& json, const std::string& where, const StateNames& states) {
    std::string name = Text(json, where);
    if (!states.contains(name)) Fail(where, "no state named \"" + name + "\"");
    return name;
}

// The list may be left out, which leaves a controller with states alone. Triggers are declared
// nowhere else, so a misspelt one cannot be noticed here, while a misspelt state name is refused.
void ReadTransitions(const Json& json, const std::string& where, const StateNames& states,
                     AnimatorController& controller) {
    const Json* transitions = Optional(json, "transitions");
    if (transitions == nullptr) return;
    if (!transitions->is_array()) Fail(where + ".transitions", "expected a list");
    for (std::size_t i = 0; i < transitions->size(); ++i) {
        const std::string at = where + ".transitions[" + std::to_string(i) + "]";
        const Json& transition = ObjectAt(*transitions, i, at);
        RefuseUnknownMembers(transition, {"from", "trigger", "to"}, at);
        const Json* trigger = Optional(transition, "trigger");
        const Json* to = Optional(transition, "to");
        if (trigger == nullptr || to == nullptr) Fail(at, "a transition needs a \"trigger\" and a \"to\"");
        // A missing "from" and an empty one both reach AddTransition as empty text. Other text
        // must name a known state, so the StateName check is skipped only for the empty case.
        std::string from;
        if (const Json* given = Optional(transition, "from")) {
            from = Text(*given, at + ".from");
            if (!from.empty()) from = StateName(*given, at + ".from", states);
        }
        controller.AddTransition(std::move(from), NonEmptyText(*trigger, at + ".trigger"),
                                 StateName(*to, at + ".to", states));
    }
}

}  // namespace

// Members are checked first, then states are read, then transitions. A failure at any step leaves
// by exception, and the partly filled controller is released with its pointer.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string name, std::string_view text,
                                                                 const ClipLoader& loadClip) {
    // Made before the name is moved into the controller, since the later errors still need it.
    const std::string where = "animator controller '" + name + "'";
    const Json json = Parsed(where, text, ParseJsonUniqueKeys);
    if (!json.is_object()) Fail(where, "expected an object");
    RefuseUnknownMembers(json, {"states", "transitions"}, where);
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    // The sharing of clips lasts for this one call: two controllers that name the same asset call
    // the loader separately.
    ClipsByName clips(loadClip);
    const StateNames states = ReadStates(json, where, clips, *controller);
    ReadTransitions(json, where, states, *controller);
    return controller;
}

// A controller with no text gives null, but a clip that one of its states names and that has no
// text makes the whole load fail. The same reader serves both; the lambda borrows it only while
// FromJson runs.
std::shared_ptr<AnimatorController> LoadControllerAsset(const std::string& assetName,
                                                        const AssetTextReader& readText) {
    const std::optional<std::string> text = readText(assetName);
    if (!text) return nullptr;
    return AnimatorController::FromJson(AssetObjectName(assetName, ".controller.json"), *text,
                                        [&](const std::string& clipName) { return LoadClipAsset(clipName, readText); });
}

}  // namespace zef::engine
