/*
 * Finds a scene object by walking child names from a starting object, then, if asked, a component
 * on it by type name; a failed lookup throws and never yields null.
 */
#include "lua/templates/ObjectPaths.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "lua/exports/EngineExports.h"

namespace zef {

engine::GameObject& FindByRelativePath(engine::GameObject& from, std::string_view path) {
    engine::GameObject* target = &from;
    std::size_t start = 0;
    while (target != nullptr && path != "." && start <= path.size()) {
        // A missing slash gives npos, which min cuts to the path's length. "Panel/Start" looks up
        // "Panel", then "Start", and ends with start at 12, past its length of 11.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        target = target->FindChild(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (target == nullptr) {
        throw std::runtime_error("no scene object at '" + std::string(path) + "' under '" + from.name() + "'");
    }
    return *target;
}

std::shared_ptr<engine::Object> ResolveObjectPath(engine::GameObject& from, std::string_view pathAndType) {
    const std::size_t colon = pathAndType.find(':');
    engine::GameObject& object = FindByRelativePath(from, pathAndType.substr(0, colon));
    // Without a colon, substr above took the whole text as the path.
    if (colon == std::string_view::npos) return object.shared_from_this();
    const std::string_view type = pathAndType.substr(colon + 1);
    engine::Component* component = lua::GetComponentNamed(object, type);
    if (component == nullptr) {
        throw std::runtime_error("no " + std::string(type) + " on '" + std::string(pathAndType.substr(0, colon)) +
                                 "' under '" + from.name() + "'");
    }
    return component->shared_from_this();
}

}  // namespace zef
