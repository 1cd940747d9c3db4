#pragma once
// How layouts (templates) name the objects a component refers to. Objects are named by a path
// from the component's own object: "Panel/Start" (its child Panel's child Start), "." (the
// object itself); "path:Type" names the component of that exported class on it. Components
// resolve these when they wake, once the whole layout is built.
#include <memory>
#include <string_view>

#include "engine/object/GameObject.h"

namespace zef {

// The object at `path` from `from`; throws std::runtime_error naming the path when there is none.
engine::GameObject& FindByRelativePath(engine::GameObject& from, std::string_view path);

// The scene object at "path", or its component at "path:Type".
std::shared_ptr<engine::Object> ResolveObjectPath(engine::GameObject& from, std::string_view pathAndType);

}  // namespace zef
