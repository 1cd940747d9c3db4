#pragma once
// Editor-set data for scripts: a script path, a list of engine objects and a list of named
// engine objects. It holds no behaviour; scripts read it through the bridge. The objects
// belong to the world and are referred to weakly: a destroyed one reads as null.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace zef {

class LuaBind : public engine::Component {
  public:
    struct Item {
        std::string name;
        std::weak_ptr<engine::Object> value;
    };

    std::string LuaScriptPath;
    std::vector<std::weak_ptr<engine::Object>> resList;
    std::vector<Item> resMapList;
    // A layout's objects (shell/BindingPaths.h): "path[:Type]" for resList and
    // "name=path[:Type]" for resMapList, appended when it wakes.
    std::vector<std::string> resListPaths;
    std::vector<std::string> resMapListPaths;

    void Awake() override;
};

}  // namespace zef
