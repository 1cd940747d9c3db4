-- The game's event hub. The host dispatches through the globals EventManager and EventType
-- (an animation event, a tap on a policy link of the consent text); the screens listen to
-- the events they care about while they are open.
local Log = Host.Zef.Log

EventType = {
    EVENT_ANIMATION_FRAME = "EVENT_ANIMATION_FRAME",
    EVENT_PRIVACYPOLICY_PRESS = "EVENT_PRIVACYPOLICY_PRESS",
}

EventManager = { listeners = {} }

-- `listener(argument)` is called for every dispatch of `event` until it is removed.
function EventManager:addListener(event, listener)
    local list = self.listeners[event] or {}
    self.listeners[event] = list
    list[#list + 1] = listener
    return listener
end

function EventManager:removeListener(event, listener)
    local list = self.listeners[event] or {}
    for i = #list, 1, -1 do
        if list[i] == listener then table.remove(list, i) end
    end
end

function EventManager:dispatchEvent(event, argument)
    local list = self.listeners[event]
    if not list or #list == 0 then
        Log.I("[Events] {0} ({1}): nobody listens", event, argument)
        return
    end
    -- A copy: a listener may remove itself or another.
    for _, listener in ipairs({ unpack(list) }) do listener(argument) end
end

return EventManager
