#pragma once
// Finds script text assets for the Lua module loader and holds every asset it has loaded
// until it is disposed. Reads the built-in resources folder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

namespace zef {

class ScriptLoader {
  public:
    ScriptLoader() = default;
    ~ScriptLoader() { Dispose(); }
    ScriptLoader(const ScriptLoader&) = delete;
    ScriptLoader& operator=(const ScriptLoader&) = delete;

    // The bytes of the text asset `name`, or nothing when there is none.
    std::optional<std::string> LoadSync(const std::string& name);
    // Releases every asset loaded through this loader.
    void Dispose();

  private:
    std::vector<std::shared_ptr<engine::TextAsset>> mLoaded;
};

}  // namespace zef
