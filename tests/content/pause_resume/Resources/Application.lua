-- The input script (input.json) pauses the app in frame 5 and resumes it in frame 8; a
-- second pause while paused and a resume while running change nothing.
local Engine = Host.Engine
local calls = {}

Application = {}
function Application:onEnterBackground() calls[#calls + 1] = "background@" .. Engine.Time.frameCount end
function Application:onEnterForeground() calls[#calls + 1] = "foreground@" .. Engine.Time.frameCount end
function Application:lateUpdate(dt) end
function Application:update(dt)
    if Engine.Time.frameCount < 12 then return end
    local seen = table.concat(calls, " ")
    if seen ~= "background@5 foreground@8" then
        Engine.Log.Error("check failed: pause and resume came as " .. seen)
        Engine.Application.Quit(1)
    end
    Engine.Application.Quit(0)
end
