-- Soft and hard restarts leave nothing of the old world behind: not its tweens, not a soft
-- restart it asked for, not what its code does after App.Restart, and native messages meant
-- for the next world wait for that world's scripts. Each world knows its number from the
-- settings store; native.json sends the messages at fixed frames.
-- luacheck: globals received onNativeMessage LEAKED
local Engine = Host.Engine
local Prefs = Engine.PlayerPrefs
local failures = 0

local function check(condition, what)
    if not condition then
        failures = failures + 1
        Engine.Log.Error("check failed: " .. what)
    end
end

local probe = Engine.GameObject.Find("RestartProbe")
if probe == nil then
    probe = Engine.GameObject.New("RestartProbe")
    Prefs.DeleteAll()
    Host.Zef.SDKBridge.CreateSDKMessenger()
end
local world = Prefs.GetInt("restarts.world", 0) + 1
Prefs.SetInt("restarts.world", world)
Host.Zef.Log.I("[Restarts] world {0} loaded in frame {1}", world, Engine.Time.frameCount)

GameManager = {}
function GameManager:restart() end
received = {}
function onNativeMessage(text) received[#received + 1] = text end

Application = {}
function Application:lateUpdate(dt) end
local updates = {}
function Application:update(dt)
    local step = updates[Engine.Time.frameCount]
    if step then step() end
end

if world == 1 then
    Engine.Tweens.Path(probe, {Engine.Vector3.New(0, 0, 0), Engine.Vector3.New(100, 0, 0)}, 1)
    updates[5] = function() Host.LuaManager.RestartGame() end
elseif world == 2 then
    check(Engine.Tweens.Count() == 0, "the soft restart killed every tween")
    local x = probe.transform.position.x
    updates[15] = function() check(probe.transform.position.x == x, "no tween of the old world moves on") end
    updates[20] = function()
        Host.LuaManager.RestartGame()
        Host.App.Restart()
        -- The dying world's own closed runtime: this either fails or stays in the old world.
        pcall(function() Host.LuaManager.Instance.LuaRuntime:DoString("LEAKED = 'set by the old world'") end)
    end
elseif world == 3 then
    check(LEAKED == nil, "old-world code after App.Restart reached the new world")
    updates[30] = function()
        check(Prefs.GetInt("restarts.world", 0) == 3, "the hard restart cancelled the old world's soft restart")
        check(received[1] == "after the hard restart", "the message of the frame after a hard restart")
    end
    -- In frame 40 one message restarts hard and the next one must wait for world 4.
elseif world == 4 then
    updates[50] = function()
        check(received[1] == "behind the hard restart", "a message behind a hard restart waits for the new world")
        Engine.Application.Quit(failures)
    end
end
