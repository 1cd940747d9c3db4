#pragma once
// The one test for names that come from content or the network before they are joined to a
// folder: such a name must stay inside the folder. And the one test for any path a script
// hands the host: the system would act on the part before a NUL byte.
#include <string_view>

namespace zef::engine {

// True when `name` is relative (no root) and has no ".." part; an empty name is contained.
bool IsContainedName(std::string_view name);

// Throws std::invalid_argument naming the path when it holds a NUL byte.
void RequireNoNulByte(std::string_view path);

}  // namespace zef::engine
