/*
 * Keeps one process-wide list of layer names whose index is the drawing position; an unknown name
 * is appended when asked for, so an index handed out holds until SetLayers or Reset rebuilds the
 * list.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace zef::engine {
namespace {

std::vector<std::string>& LayerList() {
    static std::vector<std::string> layers{std::string(kDefaultSortingLayer)};
    return layers;
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    std::vector<std::string> layers{std::string(kDefaultSortingLayer)};
    for (const auto& name : names) {
        if (std::find(layers.begin(), layers.end(), name) == layers.end()) layers.push_back(name);
    }
    // Names met earlier but left out of the new order follow it in their old order: with Default,
    // A, B in the list, declaring B, C gives Default, B, C, A.
    for (const auto& met : LayerList()) {
        if (std::find(layers.begin(), layers.end(), met) == layers.end()) layers.push_back(met);
    }
    LayerList() = std::move(layers);
}

int SortingLayer::IndexOf(std::string_view name) {
    auto& layers = LayerList();
    const auto found = std::find(layers.begin(), layers.end(), name);
    if (found != layers.end()) return static_cast<int>(found - layers.begin());
    layers.emplace_back(name);
    return static_cast<int>(layers.size()) - 1;
}

const std::vector<std::string>& SortingLayer::Layers() {
    return LayerList();
}

void SortingLayer::Reset() {
    LayerList() = {std::string(kDefaultSortingLayer)};
}

}  // namespace zef::engine
