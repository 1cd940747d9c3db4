#include "engine/ui/EventTrigger.h"

#include "engine/ui/EventData.h"

namespace zef::engine {

void EventTrigger::OnMove(AxisEventData& eventData) {
    Execute(EventTriggerType::Move, eventData);
}

void EventTrigger::Execute(EventTriggerType type, BaseEventData& eventData) {
    // By index and on a copy: a callback may change the list.
    for (std::size_t index = 0; index < triggers.size(); ++index) {
        if (triggers[index].eventID != type) continue;
        const UIEvent<BaseEventData&> callback = triggers[index].callback;
        callback.Invoke(eventData);
    }
}

}  // namespace zef::engine
