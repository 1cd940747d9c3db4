/*
 * Walks the live, active objects depth-first and gives each visible renderer a path of sort keys:
 * one per enclosing enabled group, then its own. Sorting these paths yields the draw order. One
 * group list serves the whole walk, so a visit must remove the key it added before its siblings
 * are reached.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <array>

#include "engine/render/SortingGroup.h"

namespace zef::engine {
namespace {

using SortKey = std::array<int, 3>;

struct DrawItem {
    std::vector<SortKey> path;  // one key per enclosing group, then the renderer's own
    Renderer* renderer;
};

class Walker {
  public:
    void Visit(const GameObject& object, std::vector<SortKey>& groups) {
        if (!object.IsAlive() || !object.activeInHierarchy()) return;
        // Objects without a renderer take a number too; inactive subtrees take none.
        const int index = mNextIndex++;
        const SortingGroup* group = object.GetComponent<SortingGroup>();
        const bool grouped = group != nullptr && group->enabled();
        if (grouped) {
            // Added before the object's own renderers are collected, so they sort inside the group
            // as well.
            groups.push_back(
                {SortingLayer::IndexOf(group->sortingLayerName()), group->sortingOrder(), index});
        }
        for (Renderer* renderer : object.GetComponents<Renderer>()) {
            if (!renderer->isVisible()) continue;
            DrawItem item{groups, renderer};
            item.path.push_back(
                {SortingLayer::IndexOf(renderer->sortingLayerName()), renderer->sortingOrder(), index});
            mItems.push_back(std::move(item));
        }
        for (const auto& child : object.children()) Visit(*child, groups);
        if (grouped) groups.pop_back();
    }

    std::vector<Renderer*> Sorted() {
        // Paths compare key by key: {0,5,1},{0,0,2} inside a group lands after an ungrouped
        // {0,3,7} and before {0,6,9}. A stable sort keeps several renderers of one object with
        // equal keys in the order they were collected.
        std::stable_sort(mItems.begin(), mItems.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.path < b.path; });
        std::vector<Renderer*> order;
        order.reserve(mItems.size());
        for (const DrawItem& item : mItems) order.push_back(item.renderer);
        return order;
    }

  private:
    std::vector<DrawItem> mItems;
    int mNextIndex = 0;
};

}  // namespace

std::vector<Renderer*> CollectDrawOrder(const World& world) {
    Walker walker;
    std::vector<SortKey> groups;
    for (GameObject* root : world.RootObjects()) walker.Visit(*root, groups);
    return walker.Sorted();
}

}  // namespace zef::engine
