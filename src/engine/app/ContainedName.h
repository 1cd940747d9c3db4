#pragma once
// The one test for names that come from content or the network before they are joined to a
// folder: such a name must stay inside the folder.
#include <string_view>

namespace zef::engine {

// True when `name` is relative (no root) and has no ".." part; an empty name is contained.
bool IsContainedName(std::string_view name);

}  // namespace zef::engine
