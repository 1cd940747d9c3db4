#pragma once
// A multicast event: listeners in the order they were added, each with an id for removal.
// Listeners may add and remove listeners (themselves included) while the event is raised:
// a listener removed before its turn is skipped, one added during the raise waits for the
// next one. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zef::engine {

template <typename... Args>
class Multicast {
  public:
    using Id = std::uint64_t;
    using Listener = std::function<void(Args...)>;

    // Ids are never reused, so removing a stale id is harmless.
    Id Add(Listener listener) {
        const Id id = mNextId++;
        mEntries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void Remove(Id id) {
        std::erase_if(mEntries, [id](const Entry& entry) { return entry.id == id; });
    }
    bool empty() const { return mEntries.empty(); }

    // Hands each listener to `call` (which calls it and deals with what it throws).
    template <typename Call>
    void Raise(Call&& call) const {
        if (mEntries.empty()) return;
        // The snapshot keeps the loop valid while the list changes; its shared pointers keep
        // a listener alive for its own call even if it removes itself.
        const std::vector<Entry> snapshot = mEntries;
        for (const Entry& entry : snapshot) {
            if (IsRegistered(entry.id)) call(*entry.listener);
        }
    }

  private:
    struct Entry {
        Id id;
        std::shared_ptr<Listener> listener;
    };

    bool IsRegistered(Id id) const {
        for (const Entry& entry : mEntries) {
            if (entry.id == id) return true;
        }
        return false;
    }

    std::vector<Entry> mEntries;
    Id mNextId = 1;
};

}  // namespace zef::engine
