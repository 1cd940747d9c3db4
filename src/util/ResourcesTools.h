#pragma once
// Text resources of the built-in resources folder, for the scripts.
#include <optional>
#include <string>
#include <string_view>

namespace zef {

class ResourcesTools {
  public:
    // The text of the text resource `path` (it stays loaded); nothing when there is none.
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace zef
