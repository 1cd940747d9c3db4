#pragma once
// The sorting layers, in drawing order (earlier layers are drawn first, so later ones cover
// them). "Default" is always the first. A name that was never declared joins at the end the
// first time anything asks for it, so content can name its own layers ("PlayCard") without a
// project settings file, and the order stays the order of first use. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace zef::engine {

inline constexpr std::string_view kDefaultSortingLayer = "Default";

class SortingLayer {
  public:
    // Declares the layers after "Default", in order; layers met before stay after them.
    static void SetLayers(const std::vector<std::string>& names);
    // The layer's place in the drawing order ("Default" 0), declaring it when new.
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Layers();
    // Back to "Default" alone (tests).
    static void Reset();
};

}  // namespace zef::engine
