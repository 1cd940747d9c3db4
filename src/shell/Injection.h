#pragma once
// One editor-set variable of a script behaviour: the scene object `value` appears in the
// script's environment under `name`. The world owns the object; the record only refers to
// it, and a destroyed one is injected as nil.
#include <memory>
#include <string>

#include "engine/object/GameObject.h"

namespace zef {

struct Injection {
    std::string name;
    std::weak_ptr<engine::GameObject> value;
};

}  // namespace zef
