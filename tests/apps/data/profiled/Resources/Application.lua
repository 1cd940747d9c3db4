-- A frame loop with one deliberately slow function, for the profiler's test: it must come out
-- on top of the sampled script stacks. Quits after 30 frames.
local Engine = Host.Engine

local function slowSpin(rounds)
    local sum = 0
    for i = 1, rounds do sum = sum + math.sin(i) * math.cos(i) end
    return sum
end

local function quickStep(dt)
    return dt * 2
end

Application = {}
function Application:update(dt)
    quickStep(dt)
    slowSpin(300000)
    if Engine.Time.frameCount >= 30 then Engine.Application.Quit(0) end
end
function Application:lateUpdate(dt) end
