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

-- Every face the resource and content layers promise the scripts is reachable from Host.
local function has(object, names, where)
    for _, name in ipairs(names) do check(object[name] ~= nil, where .. "." .. name) end
end
has(Host, {"ResKitUtil", "ResConfig", "ResConfigData", "AssetDatas", "PackageData", "AssetUnit",
           "ObjectAssetTypeCode", "ResType", "ProjectManifest", "FileData", "ResLoader", "ResManager",
           "BuildConfig", "PackageType"}, "Host")
has(Host.ResConfig, {"ConvertResVersion", "RES_CONFIG_NAME"}, "ResConfig")
local manager = Host.ResManager.Instance
has(manager, {"ResDatas", "mResDatas", "ResConfig", "BaseResConfig", "GetAsset", "PushIEnumeratorTask", "GetRes"},
    "ResManager")
has(Host.ResLoader.New(), {"LoadObject", "ReleaseRes"}, "ResLoader")
has(Host.LuaManager.Instance, {"LuaRuntime"}, "LuaManager")
has(Zef.XXTEA, {"RES_PRE", "GetResKey", "DecryptToString", "DecryptBase64String"}, "XXTEA")

check(Zef.GZip.CompressString(nil) == "" and Zef.GZip.DecompressString(nil) == "", "gzip of nil is the empty text")
local key = Zef.XXTEA.GetResKey()
check(Zef.XXTEA.DecryptToString(Zef.XXTEA.Encrypt("text", key), key) == "text", "decrypt to a text")
check(Zef.XXTEA.DecryptBase64String(Zef.XXTEA.EncryptToBase64String("b64", key), key) == "b64", "decrypt base64")
Zef.XXTEA.RES_PRE = "OTHER"
check(Zef.XXTEA.IsZefResEncrypt(Zef.XXTEA.ZefResEncrypt("x")) and Zef.XXTEA.ZefResEncrypt("x"):sub(1, 5) == "OTHER",
      "the encrypted form follows a prefix the script set")
Zef.XXTEA.RES_PRE = "JIAMI"

local Codes = Host.ObjectAssetTypeCode
check(Codes.ToType(Codes.TextAsset) == Engine.TextAsset and Codes.ToCode(Engine.TextAsset) == Codes.TextAsset,
      "type codes travel as class tables")
check(Codes.ToType(Codes.Bundle) == Engine.AssetArchive and Codes.ToType(10) == nil, "code 9 and a code out of range")
check(not pcall(Codes.ToCode, {}), "a plain table is not a type")
check(Host.ResConfig.ConvertResVersion("2.3.4")[2] == 3, "version parts")
check(manager.ResConfig.version == "1.0.0" and manager.BaseResConfig.packages[1] == "builtin", "configurations")
check(manager.ResDatas:GetPackageData("builtin", false) ~= nil, "the loaded package index")
check(manager:GetRes("missing/name.txt", Engine.TextAsset, true) == nil, "no resource for a name in no table")
check(Host.LuaManager.Instance.LuaRuntime.MemoryUsed > 0, "the running runtime")
check(Host.BuildConfig.Instance.versionName ~= nil and not Host.BuildConfig.Instance:IsHotPkg(), "build facts")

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
