#pragma once
// Names that two files of a source tree both give. Scripts and loaders look a name up once and
// take the first file that has it, so of a loose built-in resource and a packaged asset with
// the same name only one is ever loaded: `zefhost pack` warns of each such pair.
#include <string>
#include <vector>

#include "contentbuild/SourceTree.h"

namespace zef {

// One line per clash, naming both files by their place in the tree and the shared name.
std::vector<std::string> FindNameClashes(const SourceTree& tree);

}  // namespace zef
