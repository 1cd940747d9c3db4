-- Soak: 20,000 frames with a soft restart every 500 and a hard restart every 2,000, while
-- every frame makes and drops garbage. Each restart loads this file again, so what must
-- outlive a restart (the load count, the memory after warm-up) is kept in the settings store.
-- Quits with 0 when every restart loaded a new world and the process did not grow by more
-- than 10% after warm-up.
local Engine = Host.Engine
local Prefs = Engine.PlayerPrefs
local Log = Host.Zef.Log
local kFrames, kSoftEvery, kHardEvery, kWarmUp = 20000, 500, 2000, 4000

local frame = Engine.Time.frameCount
if frame <= 1 then Prefs.DeleteAll() end
Prefs.SetInt("soak.loads", Prefs.GetInt("soak.loads", 0) + 1)

local function residentPages()
    local file = assert(io.open("/proc/self/statm"))
    local _, pages = file:read("*n", "*n")
    file:close()
    return pages
end

GameManager = {}
function GameManager:restart() end

Application = {}
local kept = {}
function Application:update(dt)
    frame = Engine.Time.frameCount
    local garbage = {}
    for i = 1, 300 do garbage[i] = { i, "item " .. i } end
    kept[frame % 50] = garbage  -- some of it lives a few frames
    if frame == kWarmUp then Prefs.SetInt("soak.baseline", residentPages()) end
    if frame >= kFrames then
        local loads, baseline, now = Prefs.GetInt("soak.loads", 0), Prefs.GetInt("soak.baseline", 0), residentPages()
        Log.I("[Soak] {0} loads; resident pages after warm-up {1}, at the end {2} ({3} frames of garbage held)",
              loads, baseline, now, #kept)
        local restarts = kFrames / kSoftEvery - 1
        local fault
        if loads ~= 1 + restarts then
            fault = "expected " .. (1 + restarts) .. " loads"
        elseif now > baseline * 1.1 then
            fault = "the process grew by more than 10% after warm-up"
        end
        Log.I(fault and "[Soak] failed: {0}" or "[Soak] memory flat", fault)
        Engine.Application.Quit(fault and 1 or 0)
    elseif frame % kHardEvery == 0 then
        Host.App.Restart()
    elseif frame % kSoftEvery == 0 then
        Host.LuaManager.RestartGame()
    end
end
function Application:lateUpdate(dt) end
