#pragma once
// A hook the game sets on the seed library: a function, and for a function of a script world
// a test of whether that world is still open. A hook whose world has closed (a restart
// replaced the scripts) counts as unset: the first use that finds it so forgets it with one
// warning, and the library's fallback applies. Main thread only.
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "seed/SeedTools.h"

namespace zef::seed {

template <typename Signature>
class SeedHook;

template <typename R, typename... A>
class SeedHook<R(A...)> {
  public:
    using Function = std::function<R(A...)>;

    SeedHook() = default;
    SeedHook(std::nullptr_t) {}
    // Any callable of the hook's shape; it never closes.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, SeedHook> && std::is_invocable_r_v<R, F&, A...>)
        SeedHook(F function)
        : mFunction(std::move(function)) {}
    SeedHook(Function function, std::function<bool()> isOpen)
        : mFunction(std::move(function)), mIsOpen(std::move(isOpen)) {}

    explicit operator bool() const { return static_cast<bool>(mFunction); }
    R operator()(A... args) const { return mFunction(args...); }

    // Set, and its world still open. A hook of a closed world is forgotten here, with a
    // warning naming it (`name`).
    bool IsUsable(std::string_view name) {
        if (!mFunction) return false;
        if (!mIsOpen || mIsOpen()) return true;
        *this = nullptr;
        Log::Warning("SeedSystem.{0} belongs to a script world that has closed: it counts as unset", name);
        return false;
    }

  private:
    Function mFunction;
    std::function<bool()> mIsOpen;
};

}  // namespace zef::seed
