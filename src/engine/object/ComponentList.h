#pragma once
// The components of one scene object, in the order they were added, contiguous like a vector.
// Most objects carry a single component, so that one is held in place and only a second takes
// an allocation: creating and destroying many objects then costs one block fewer each.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zef::engine {

class Component;

class ComponentList {
  public:
    using value_type = std::shared_ptr<Component>;
    using const_iterator = const value_type*;

    const_iterator begin() const { return mMany.empty() ? &mSingle : mMany.data(); }
    const_iterator end() const { return begin() + size(); }
    std::size_t size() const { return mMany.empty() ? (mSingle ? 1 : 0) : mMany.size(); }
    bool empty() const { return size() == 0; }
    const value_type& operator[](std::size_t index) const { return begin()[index]; }

    void push_back(value_type component) {
        if (mMany.empty() && !mSingle) {
            mSingle = std::move(component);
            return;
        }
        if (mMany.empty()) mMany.push_back(std::move(mSingle));
        mMany.push_back(std::move(component));
    }

    void clear() {
        mSingle.reset();
        mMany.clear();
    }

    // Takes the entry at `position` out and gives it.
    value_type Take(const_iterator position) {
        if (mMany.empty()) return std::move(mSingle);
        const auto it = mMany.begin() + (position - mMany.data());
        value_type taken = std::move(*it);
        mMany.erase(it);
        return taken;
    }

  private:
    // Either the only component is in mSingle (null when there is none) and mMany is empty,
    // or mMany holds them all and mSingle is null.
    value_type mSingle;
    std::vector<value_type> mMany;
};

}  // namespace zef::engine
