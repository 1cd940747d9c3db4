-- Script faces at their edges. Texts that only the log shows are matched by the test's pass
-- expression (tests/CMakeLists.txt); the rest is checked here, and the run quits with the
-- number of failed checks.
local Engine = Host.Engine
local Log = Host.Zef.Log
local failures = 0

local function check(condition, what)
    if not condition then
        failures = failures + 1
        Engine.Log.Error("check failed: " .. what)
    end
end

local function refused(what, needle, f, ...)
    local ok, message = pcall(f, ...)
    check(not ok and tostring(message):find(needle, 1, true) ~= nil,
          what .. ": " .. tostring(message))
end

-- The shared formatter: alignment and numeric format items.
Log.I("[Faces] format [{0,6}|{1,-4}|{2:F2}|{3:0.00}|{4:N0}|{5:P1}|{6:#,##0.0}|{7:X4}]",
      42, "ace", 3.14159, 2, 1234567, 0.256, -1234.56, 255)
refused("an unknown format item", "placeholder {0:Q}: unknown format \"Q\" (supported: D, F, N, P, X",
        Log.I, "{0:Q}", 1)
refused("a format of a text", "placeholder {0:F2}: format \"F2\" needs a number", Log.W, "{0:F2}", "seven")
refused("an alignment that is no number", "placeholder {0,x}", Log.E, "{0,x}", 1)

-- The seed library's faces: its log formats, its JSON tool is reachable.
local Seed = Host.SolitaireSeed
Seed.Log.Info("[Faces] seed log {0} {1}", "A", 7)
local Json = Seed.SerializeTool
local record = Engine.Application.persistentDataPath .. "/faces/deep/record.json"
Seed.FileTool.DeleteFile(record)
check(Json.LoadJson(record) == nil, "no file, no value")
check(Json.SaveJson({cards = 52}, record) == '{"cards":52}', "SaveJson gives the compact text")
check(Json.LoadJson(record).cards == 52, "LoadJson reads it back")
check(Json.ToJson(Json.FromJson('[1,"x",true]')) == '[1,"x",true]', "JSON round trip")
check(not pcall(Json.FromJson, "[1,"), "a broken text is an error")

Application = {}
function Application:update(dt)
    Host.Zef.Log.I("[Faces] {0} failed checks", failures)
    Engine.Application.Quit(failures)
end
function Application:lateUpdate(dt) end
