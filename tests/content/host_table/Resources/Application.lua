-- Exercises the Host table from a script and quits with 0 only when every check holds.
local Engine = Host.Engine
local failures = 0

local function check(condition, what)
    if not condition then
        failures = failures + 1
        Engine.Log.Error("check failed: " .. what)
    end
end

local root = Engine.GameObject.New("Probe")
check(Engine.GameObject.Find("Probe") == root, "find by name gives the same object")
check(Engine.GameObject.Find("MainLogic") ~= nil, "the shell's root object is there")
check(Engine.Screen.width > 0 and Engine.Screen.height > 0, "screen size")
check(Engine.Application.isPlaying, "playing")
local Prefs = Engine.PlayerPrefs
Prefs.SetString("probe.key", "value")
check(Prefs.GetString("probe.key") == "value" and Prefs.HasKey("probe.key"), "settings store keeps a value")
check(Prefs.GetInt("probe.missing", 5) == 5, "settings store default")
Prefs.DeleteKey("probe.key")
check(not Prefs.HasKey("probe.key"), "settings store deletes")
local Zef = Host.Zef
check(Zef.XXTEA.ZefResDecrypt(Zef.XXTEA.ZefResEncrypt("plain\0text")) == "plain\0text", "encrypted text round trip")
check(Zef.XXTEA.Decrypt(Zef.XXTEA.Encrypt("bytes", "key"), "key") == "bytes", "cipher round trip")
check(Zef.GZip.Decompress(Zef.GZip.Compress("zip me")) == "zip me", "gzip round trip")
check(Zef.MD5.GetStringMd5("abc") == "900150983cd24fb0d6963f7d28e17f72", "md5 of a text")
Host.Zef.Log.I("probe {0} made in frame {1}", root.name, Engine.Time.frameCount)

Engine.GameObject.Destroy(root)
Application = {}
local frames = 0
function Application:update(dt)
    frames = frames + 1
    if frames == 2 then
        local ok, err = pcall(function() return root.name end)
        check(not ok and tostring(err):find("destroyed") ~= nil, "a destroyed object raises a clear error")
        check(math.abs(dt - 1 / 60) < 1e-6, "fixed frame time")
        Engine.Application.Quit(failures)
    end
end
function Application:lateUpdate(dt) end
