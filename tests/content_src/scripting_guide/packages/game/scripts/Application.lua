-- A complete application: logs its start, counts frames and quits after one second of play.
local Engine = Host.Engine
local Log = Host.Zef.Log

Log.I("[Guide] started, data in {0}", Engine.Application.persistentDataPath)

-- Called by a hard restart (Host.App.Restart) before the old world is torn down.
GameManager = {}
function GameManager:restart() end

Application = {}
local frames = 0

function Application:update(dt)
    frames = frames + 1
    if Engine.Time.time >= 1 then
        Log.I("[Guide] {0} frames, quitting", frames)
        Engine.Application.Quit(0)
    end
end

function Application:lateUpdate(dt) end
function Application:onSizeChange() end
function Application:onKeyBack() end
function Application:onEnterBackground() end
function Application:onEnterForeground() end
