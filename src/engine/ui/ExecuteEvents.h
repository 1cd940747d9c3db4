#pragma once
// Routing of events to handler components. `Execute` calls the handler on every live,
// enabled component of the object that implements it, in the order they were added;
// `ExecuteHierarchy` goes from the object up through its parents and stops at the first
// object that has such a handler. A handler may destroy objects: components are reached
// through weak handles taken before the first call.
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"

namespace zef::engine::ExecuteEvents {

bool HandlerEnabled(const Component& component);

template <typename Handler>
bool CanHandle(const GameObject& object) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return false;
    for (const auto& component : object.components()) {
        if (dynamic_cast<Handler*>(component.get()) && HandlerEnabled(*component)) return true;
    }
    return false;
}

// True when some component handled it.
template <typename Handler, typename Data, typename Call>
bool Execute(GameObject* object, Data& data, Call call) {
    if (object == nullptr || !object->IsAlive() || !object->activeInHierarchy()) return false;
    struct Target {
        std::weak_ptr<Component> component;
        Handler* handler;
    };
    std::vector<Target> targets;
    for (const auto& component : object->components()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get()); handler && HandlerEnabled(*component))
            targets.push_back({component, handler});
    }
    for (const auto& target : targets) {
        std::shared_ptr<Component> component = target.component.lock();
        if (component == nullptr || !HandlerEnabled(*component)) continue;
        call(*target.handler, data);
    }
    return !targets.empty();
}

// The object itself or its nearest ancestor that can handle the event; null when none.
template <typename Handler>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* node = object; node != nullptr; node = node->parent()) {
        if (CanHandle<Handler>(*node)) return node;
    }
    return nullptr;
}

// The object that handled it, or null.
template <typename Handler, typename Data, typename Call>
GameObject* ExecuteHierarchy(GameObject* object, Data& data, Call call) {
    GameObject* target = GetEventHandler<Handler>(object);
    if (target != nullptr) Execute<Handler>(target, data, call);
    return target;
}

}  // namespace zef::engine::ExecuteEvents
