// The layout-facing fields of the binding data holders, resolved once the layout is built.
#include <stdexcept>
#include <utility>

#include "shell/BindingPaths.h"
#include "shell/LuaBind.h"
#include "shell/LuaBinding.h"
#include "shell/LuaSceneObjectBinding.h"

namespace zef {

void LuaSceneObjectBinding::Awake() {
    // The exchange empties the field before the first lookup, so a second run would not add the
    // same objects again. Only weak references are kept: the holder does not keep its targets
    // alive.
    for (const std::string& path : std::exchange(InjectionPaths, {}))
        Injections.push_back(engine::WeakOf(&FindByRelativePath(*gameObject(), path)));
}

void LuaBind::Awake() {
    for (const std::string& path : std::exchange(resListPaths, {}))
        resList.push_back(ResolveObjectPath(*gameObject(), path));
    for (const std::string& entry : std::exchange(resMapListPaths, {})) {
        // The first '=' splits, so "icon=Panel/A=B" gives the name "icon" and the path
        // "Panel/A=B". An entry that starts with '=' has no name and is refused.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            throw std::runtime_error("LuaBind: \"" + entry + "\" is not name=path");
        resMapList.push_back({entry.substr(0, equals), ResolveObjectPath(*gameObject(), entry.substr(equals + 1))});
    }
}

void LuaBinding::Awake() {
    if (!LuaTextAssetName.empty()) {
        LuaTextAsset = engine::Resources::Load<engine::TextAsset>(LuaTextAssetName);
        if (LuaTextAsset == nullptr)
            throw std::runtime_error("LuaBinding: no text asset named '" + LuaTextAssetName + "'");
        // Cleared only after the load succeeded, so a failed one leaves the name in place.
        LuaTextAssetName.clear();
    }
    auto& list = BindingObjects.bindingObjects;
    for (const std::string& entry : std::exchange(BindingObjectEntries, {})) {
        // Made with the first entry; without entries the list stays as it was.
        if (list == nullptr) list = std::make_shared<BindingObjectArray::List>();
        list->push_back(ReadBindingEntry(*gameObject(), entry));
    }
}

}  // namespace zef
