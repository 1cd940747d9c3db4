#pragma once
// Editor-set data for scripts: a script text asset and a list of named, typed values
// (BindingObjectArray). It holds no behaviour; scripts read it through the bridge.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/object/Component.h"
#include "shell/BindingObjectArray.h"

namespace zef {

class LuaBinding : public engine::Component {
  public:
    std::shared_ptr<engine::TextAsset> LuaTextAsset;
    BindingObjectArray BindingObjects;
    // A layout's values (shell/BindingPaths.h): the built-in text asset of that name, and
    // "name:Type=value" entries appended to BindingObjects, when it wakes.
    std::string LuaTextAssetName;
    std::vector<std::string> BindingObjectEntries;

    void Awake() override;
};

}  // namespace zef
