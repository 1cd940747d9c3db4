#pragma once
// Joining a folder and a name that came from content (tables, manifests, configurations,
// scripts). Such a name must stay inside its folder: an absolute name or one with a ".."
// part is refused, and the caller takes its not-found path.
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/ContainedName.h"

namespace zef {

// `folder` and `name` joined with one "/" (the name alone for an empty folder, the folder
// alone for an empty name); nothing when the name is not contained.
std::optional<std::string> CombineContentPath(std::string_view folder, std::string_view name);

}  // namespace zef
