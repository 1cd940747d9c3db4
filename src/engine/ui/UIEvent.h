#pragma once
// An event of a UI control that scripts and host code subscribe to (a button's click).
// Listeners run in the order added; one that throws is not caught here.
#include <functional>

#include "engine/log/Multicast.h"

namespace zef::engine {

template <typename... Args>
class UIEvent {
  public:
    using Id = typename Multicast<Args...>::Id;

    Id AddListener(std::function<void(Args...)> listener) { return mListeners.Add(std::move(listener)); }
    void RemoveListener(Id id) { mListeners.Remove(id); }
    void RemoveAllListeners() { mListeners = {}; }
    void Invoke(Args... args) const {
        mListeners.Raise([&](const auto& listener) { listener(args...); });
    }

  private:
    Multicast<Args...> mListeners;
};

}  // namespace zef::engine
