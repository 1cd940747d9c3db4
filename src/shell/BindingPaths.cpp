/*
 * Turns one layout text into a typed BindingObject. ReadBindingEntry cuts the text into name, type
 * and value, then sends object kinds to ObjectValue, which looks them up below `from`, and plain
 * data to DataValue, which parses the text itself. Malformed input throws std::runtime_error, so a
 * binding is returned only once its value has been set.
 */
#include "shell/BindingPaths.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "util/StringTools.h"

namespace zef {
namespace {

// The exact count is what lets DataValue index the result without further checks: "1,2" given for
// a Vector3 yields two numbers and throws, naming the whole entry.
std::vector<float> Numbers(std::string_view text, std::size_t count, std::string_view entry) {
    std::vector<float> numbers = StringTools::SplitFloat(text, ',');
    if (numbers.size() != count) {
        throw std::runtime_error("binding \"" + std::string(entry) + "\": " + std::to_string(count) +
                                 " numbers expected");
    }
    return numbers;
}

BindingValue DataValue(BindingObjectType type, std::string_view text, std::string_view entry) {
    switch (type) {
        case BindingObjectType::Boolean:
            // Only these two lower-case spellings pass; "True" or "1" throws instead of reading as
            // false.
            if (text != "true" && text != "false")
                throw std::runtime_error("binding \"" + std::string(entry) + "\": true or false expected");
            return text == "true";
        case BindingObjectType::Integer: {
            const std::vector<std::int32_t> numbers = StringTools::SplitInt(text, ',');
            if (numbers.size() != 1)
                throw std::runtime_error("binding \"" + std::string(entry) + "\": 1 integer expected");
            return numbers[0];
        }
        case BindingObjectType::Float: return Numbers(text, 1, entry)[0];
        case BindingObjectType::String: return std::string(text);
        case BindingObjectType::Color: {
            const auto c = Numbers(text, 4, entry);
            return engine::Color{c[0], c[1], c[2], c[3]};
        }
        case BindingObjectType::Vector2: {
            const auto v = Numbers(text, 2, entry);
            return engine::Vector2{v[0], v[1]};
        }
        case BindingObjectType::Vector3: {
            const auto v = Numbers(text, 3, entry);
            return engine::Vector3{v[0], v[1], v[2]};
        }
        // Vector4 is the one kind that arrives here, because ReadBindingEntry routes Object,
        // SceneObject and Component to ObjectValue. A new data kind needs its own case, or it
        // would be parsed as four numbers.
        default: {
            const auto v = Numbers(text, 4, entry);
            return engine::Vector4{v[0], v[1], v[2], v[3]};
        }
    }
}

}  // namespace

// "path:Transform" and "path:RectTransform" name the object's own transform, which is no
// component here; everything else resolves as ResolveObjectPath does.
BindingValue ObjectValue(engine::GameObject& from, std::string_view pathAndType) {
    const std::size_t colon = pathAndType.find(':');
    const std::string_view type = colon == std::string_view::npos ? "" : pathAndType.substr(colon + 1);
    if (type != "Transform" && type != "RectTransform") return ResolveObjectPath(from, pathAndType);
    engine::GameObject& object = FindByRelativePath(from, pathAndType.substr(0, colon));
    // Both spellings return the same transform pointer; "RectTransform" merely adds the demand
    // that the object has one. "Panel:RectTransform" finds "Panel" first, then throws if its
    // transform is of the plain kind.
    if (type == "RectTransform" && object.rectTransform() == nullptr) {
        throw std::runtime_error("no RectTransform on '" + std::string(pathAndType.substr(0, colon)) + "' under '" +
                                 from.name() + "'");
    }
    return &object.transform();
}

BindingObject ReadBindingEntry(engine::GameObject& from, std::string_view entry) {
    // The first '=' ends the head and the colon is sought only within the head, so values may
    // contain both characters. For "speed:Float=2.5", equals is 11, colon is 5, and "Float" sits
    // at index 2 of the names, which is BindingObjectType::Float.
    const std::size_t equals = entry.find('=');
    const std::string_view head = entry.substr(0, equals);
    const std::size_t colon = head.find(':');
    const auto* typeName = std::ranges::find(kBindingObjectTypeNames,
                                             colon == std::string_view::npos ? "" : head.substr(colon + 1));
    // This must come before the value is cut out: without '=', equals + 1 wraps to 0 and the whole
    // entry would pass as the value. An empty name is refused too (colon at 0).
    if (equals == std::string_view::npos || colon == 0 || colon == std::string_view::npos ||
        typeName == kBindingObjectTypeNames.end()) {
        throw std::runtime_error("binding \"" + std::string(entry) +
                                 "\" is not name:Type=value with a BindingObjectType member name");
    }
    // The index serves as the enum value, so the name table must keep the order and numbering of
    // the enum.
    const auto type = static_cast<BindingObjectType>(typeName - kBindingObjectTypeNames.begin());
    BindingObject binding(std::string(head.substr(0, colon)), type);
    const std::string_view value = entry.substr(equals + 1);
    const bool isObject = type == BindingObjectType::Object || type == BindingObjectType::SceneObject ||
                          type == BindingObjectType::Component;
    binding.SetValue(isObject ? ObjectValue(from, value) : DataValue(type, value, entry));
    return binding;
}

}  // namespace zef
