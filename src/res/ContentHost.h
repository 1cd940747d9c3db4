#pragma once
// The engine facts the resource layer reads: the streaming-assets and persistent data
// folders and the built-in resources folder's text assets. One seam, so the rest of the
// layer does not depend on how the engine keeps them. Main thread only.
#include <optional>
#include <string>

namespace zef {

class ContentHost {
  public:
    static std::string StreamingAssetsPath();
    static std::string PersistentDataPath();
    // Bytes of the built-in text asset `name` (given without extension), unloaded again
    // at once; nothing when there is none.
    static std::optional<std::string> LoadBuiltinText(const std::string& name);
    // The file that text asset comes from, for messages.
    static std::optional<std::string> BuiltinFileOf(const std::string& name);
};

}  // namespace zef
