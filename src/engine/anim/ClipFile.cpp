// The clip file (".anim.json"): length, loop, events and property curves.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonText.h"

namespace zef::engine {
namespace {

using Json = nlohmann::json;

// Names are matched letter for letter, and the table's order is also the order in which Property
// lists them in its error text. "color.a" and "alpha" are two spellings of the same property.
constexpr std::pair<std::string_view, CurveProperty> kProperties[] = {
    {"position.x", CurveProperty::PositionX}, {"position.y", CurveProperty::PositionY},
    {"position.z", CurveProperty::PositionZ}, {"scale.x", CurveProperty::ScaleX},
    {"scale.y", CurveProperty::ScaleY},       {"scale.z", CurveProperty::ScaleZ},
    {"rotation.x", CurveProperty::RotationX}, {"rotation.y", CurveProperty::RotationY},
    {"rotation.z", CurveProperty::RotationZ}, {"color.r", CurveProperty::ColorR},
    {"color.g", CurveProperty::ColorG},       {"color.b", CurveProperty::ColorB},
    {"color.a", CurveProperty::ColorA},       {"alpha", CurveProperty::ColorA},
};

using jsonfields::Fail;
using jsonfields::Number;
using jsonfields::Optional;
using jsonfields::Parsed;
using jsonfields::Text;

// Hands back the same element it was given, so it can stand in a loop's condition: a value of the
// wrong type is refused before its first element is read.
const Json& List(const Json& json, const std::string& where) {
    if (!json.is_array()) Fail(where, "expected a list");
    return json;
}

// Walks the table until a name matches. Fail does not come back, which is why nothing is returned
// after it.
CurveProperty Property(const Json& json, const std::string& where) {
    const std::string name = Text(json, where);
    for (const auto& [known, property] : kProperties) {
        if (known == name) return property;
    }
    std::string names;
    // The separator goes in front of each name but the first, giving "position.x, position.y" with
    // no comma at either end.
    for (const auto& [known, property] : kProperties) names += (names.empty() ? "" : ", ") + std::string(known);
    Fail(where, "unknown property \"" + name + "\" (one of " + names + ")");
}

// A key as [time, value], or {"time", "value", "inTangent", "outTangent"} whose tangents
// replace the curve's interpolation at that key.
struct KeyInput {
    Keyframe key;
    // These tell a tangent written as 0 from one that was left out; ReadCurve fills in only those
    // left out.
    bool hasIn = false, hasOut = false;
};

KeyInput ReadKey(const Json& json, const std::string& where) {
    if (json.is_array()) {
        if (json.size() != 2) Fail(where, "expected [time, value]");
        // [0.5, 2] becomes time 0.5 and value 2. Both flags stay false, so the zero tangents here
        // are placeholders that ReadCurve replaces.
        return {{Number(json[0], where + "[0]"), Number(json[1], where + "[1]"), 0, 0}};
    }
    if (!json.is_object()) Fail(where, "expected [time, value] or an object");
    const Json* time = Optional(json, "time");
    const Json* value = Optional(json, "value");
    if (time == nullptr || value == nullptr) Fail(where, "a key needs a \"time\" and a \"value\"");
    KeyInput input{{Number(*time, where + ".time"), Number(*value, where + ".value"), 0, 0}};
    // Each side stands alone: a key that gives only "outTangent" still gets its in tangent from
    // the interpolation. The comma keeps both assignments under the one condition.
    if (const Json* in = Optional(json, "inTangent")) input.key.inTangent = Number(*in, where + ".inTangent"), input.hasIn = true;
    if (const Json* out = Optional(json, "outTangent")) input.key.outTangent = Number(*out, where + ".outTangent"), input.hasOut = true;
    return input;
}

// Tangents by interpolation: "linear" (straight between keys), "ease" (flat at every key, so
// each stretch eases in and out) or "constant" (each key's value held until the next).
AnimationCurve ReadCurve(const Json& json, const std::string& where) {
    std::string interpolation = "linear";
    if (const Json* given = Optional(json, "interpolation")) interpolation = Text(*given, where + ".interpolation");
    // Checked before any key is read, so further down a word that is neither "linear" nor
    // "constant" can only be "ease", which keeps the zero tangents.
    if (interpolation != "linear" && interpolation != "ease" && interpolation != "constant")
        Fail(where + ".interpolation", "expected \"linear\", \"ease\" or \"constant\"");
    const Json* keysJson = Optional(json, "keys");
    if (keysJson == nullptr) Fail(where, "a curve needs \"keys\"");
    std::vector<KeyInput> keys;
    for (std::size_t i = 0; i < List(*keysJson, where + ".keys").size(); ++i) {
        keys.push_back(ReadKey((*keysJson)[i], where + ".keys[" + std::to_string(i) + "]"));
    }
    // FromJson takes the last key of each curve to find the clip's length, so a curve without keys
    // must not get past this point.
    if (keys.empty()) Fail(where + ".keys", "a curve needs at least one key");
    // The slopes below are taken between neighbours, so the keys must be in time order first. Keys
    // at the same time keep their order in the file. Sorting after reading lets the errors above
    // name a key by its place in the file.
    std::stable_sort(keys.begin(), keys.end(), [](const KeyInput& a, const KeyInput& b) { return a.key.time < b.key.time; });
    std::vector<Keyframe> frames;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Keyframe key = keys[i].key;
        // Value change per second from key a to key b: (0, 1) to (2, 7) gives 6 / 2 = 3. Two keys
        // at the same time give 0 instead of a division by zero.
        const auto slope = [&](std::size_t a, std::size_t b) {
            const float span = keys[b].key.time - keys[a].key.time;
            return span > 0 ? (keys[b].key.value - keys[a].key.value) / span : 0.0f;
        };
        float in = 0, out = 0;
        // For the keys [0, 0], [1, 2], [3, 2] the middle one gets 2 on its way in and 0 on its way
        // out. The first key has no neighbour before it and the last none after it, so those outer
        // sides are 0.
        if (interpolation == "linear") {
            in = i > 0 ? slope(i - 1, i) : 0;
            out = i + 1 < keys.size() ? slope(i, i + 1) : 0;
        } else if (interpolation == "constant") {
            in = out = std::numeric_limits<float>::infinity();
        }
        // A tangent from the file wins over the computed one on its own side only. The neighbours'
        // slopes do not change, as they come from times and values.
        if (!keys[i].hasIn) key.inTangent = in;
        if (!keys[i].hasOut) key.outTangent = out;
        frames.push_back(key);
    }
    return AnimationCurve(std::move(frames));
}

// Time and function name are required; a parameter that is left out keeps the value a new
// AnimationEvent starts with.
AnimationEvent ReadEvent(const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, "expected an object");
    AnimationEvent event;
    const Json* time = Optional(json, "time");
    const Json* function = Optional(json, "functionName");
    if (time == nullptr || function == nullptr) Fail(where, "an event needs a \"time\" and a \"functionName\"");
    event.time = Number(*time, where + ".time");
    event.functionName = Text(*function, where + ".functionName");
    if (const Json* text = Optional(json, "stringParameter")) event.stringParameter = Text(*text, where + ".stringParameter");
    if (const Json* number = Optional(json, "floatParameter")) event.floatParameter = Number(*number, where + ".floatParameter");
    if (const Json* whole = Optional(json, "intParameter")) {
        // The test is on how the number is written: 3 passes, while 3.0 is read as a
        // floating-point number and refused.
        if (!whole->is_number_integer()) Fail(where + ".intParameter", "expected a whole number");
        event.intParameter = whole->get<int>();
    }
    return event;
}

}  // namespace

// Reads the events and curves into a clip of length 0 while noting the latest time seen, and
// settles the length after both. A fault in the text ends in Fail, so no half-read clip is
// returned.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string name, std::string_view text) {
    // Built first because the name is moved into the clip further down.
    const std::string where = "animation clip '" + name + "'";
    const Json json = Parsed(where, text, ParseJson);
    if (!json.is_object()) Fail(where, "expected an object");
    auto clip = std::make_shared<AnimationClip>(std::move(name), 0.0f);
    // Starting at 0 keeps events or keys with negative times from giving a negative length, and
    // leaves a clip with neither at length 0.
    float latest = 0;
    if (const Json* events = Optional(json, "events")) {
        for (std::size_t i = 0; i < List(*events, where + ".events").size(); ++i) {
            AnimationEvent event = ReadEvent((*events)[i], where + ".events[" + std::to_string(i) + "]");
            // The time is taken before the event is moved into the clip on the next line.
            latest = std::max(latest, event.time);
            clip->AddEvent(std::move(event));
        }
    }
    if (const Json* curves = Optional(json, "curves")) {
        for (std::size_t i = 0; i < List(*curves, where + ".curves").size(); ++i) {
            const Json& entry = (*curves)[i];
            const std::string at = where + ".curves[" + std::to_string(i) + "]";
            if (!entry.is_object()) Fail(at, "expected an object");
            const Json* property = Optional(entry, "property");
            if (property == nullptr) Fail(at, "a curve needs a \"property\"");
            ClipCurve curve;
            if (const Json* path = Optional(entry, "path")) curve.path = Text(*path, at + ".path");
            curve.property = Property(*property, at + ".property");
            curve.curve = ReadCurve(entry, at);
            // ReadCurve has sorted the keys and refused an empty list, so the last one exists and
            // is the latest.
            latest = std::max(latest, curve.curve.keys().back().time);
            clip->AddCurve(std::move(curve));
        }
    }
    // An event at 1.5 and a last key at 2 give length 2. A "length" in the file replaces this even
    // when it is shorter; ClipPlayback::Step then does not reach the events after it.
    clip->length = latest;
    if (const Json* length = Optional(json, "length")) clip->length = Number(*length, where + ".length");
    if (clip->length < 0) Fail(where + ".length", "expected 0 or more seconds");
    if (const Json* loop = Optional(json, "loop")) {
        if (!loop->is_boolean()) Fail(where + ".loop", "expected true or false");
        clip->loop = loop->get<bool>();
    }
    return clip;
}

// "ui/fade.anim.json" with the suffix ".anim.json" gives "fade": folders go first, then the
// suffix. A name with another ending keeps it.
std::string AssetObjectName(std::string_view assetName, std::string_view suffix) {
    std::string name = std::filesystem::path(assetName).filename().string();
    if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
}

// Null means that the reader had no text for the name. Text that is there but malformed fails with
// an exception instead, so callers have two outcomes to handle.
std::shared_ptr<AnimationClip> LoadClipAsset(const std::string& assetName, const AssetTextReader& readText) {
    const std::optional<std::string> text = readText(assetName);
    if (!text) return nullptr;
    return AnimationClip::FromJson(AssetObjectName(assetName, ".anim.json"), *text);
}

}  // namespace zef::engine
