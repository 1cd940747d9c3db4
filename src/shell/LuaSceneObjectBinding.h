#pragma once
// Editor-set data for scripts: a list of scene objects. It holds no behaviour; scripts read it
// through the bridge. The objects belong to the world and are referred to weakly: a
// destroyed one reads as null.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace zef {

class LuaSceneObjectBinding : public engine::Component {
  public:
    std::vector<std::weak_ptr<engine::GameObject>> Injections;
    // A layout's objects (shell/BindingPaths.h), appended to Injections when it wakes.
    std::vector<std::string> InjectionPaths;

    void Awake() override;
};

}  // namespace zef
