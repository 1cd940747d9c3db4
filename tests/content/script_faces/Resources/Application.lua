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

-- Absent arguments where absence means nothing, and the errors that name their function.
local datas = Host.AssetDatas.New()
check(datas:GetAssetData(nil) == nil and datas:GetFullNameAssetData(nil) == nil, "absent names find nothing")
local package = Host.PackageData.New("probe")
package:AddAssetUnit(nil)
check(#(package.AssetUnitArray or {}) == 0, "an absent entry is ignored")
refused("a bad entry", "bad argument #3 to 'PackageData.AddAssetUnit' (number expected", package.AddAssetUnit,
        package, "a/b.txt", "b")
local downloaded
local saved = Engine.Application.persistentDataPath .. "/faces/downloaded.json"
Host.DownLoadManager.Instance:DownloadFileText("file://" .. record, saved, nil,
                                               function(ok, text) downloaded = ok and text end)

-- Faces the singletons and bindings promise.
local Creator = Host.Zef.MonoSingletonCreator
check(Creator.IsUnitTestMode == false, "test mode is off at start")
Creator.IsUnitTestMode = true
check(Creator.IsUnitTestMode == true, "scripts may set test mode")
Creator.IsUnitTestMode = false
check(Host.BindingObject.New("at", Host.BindingObjectType.Vector3).ValueType == Engine.Vector3, "a value type")
check(Host.BindingObject.New("text", Host.BindingObjectType.String).ValueType == nil, "a plain type has no class")
local Strings = Host.Zef.StringTools
check(#Strings.SplitFloat("1.5, 2", ",") == 2, "decimal numbers")
for _, piece in ipairs({"nan", "inf", "-Infinity", "1e400"}) do
    refused(piece .. " is no decimal number", '"' .. piece .. '" is not a number',
            Strings.SplitFloat, "1," .. piece, ",")
end

-- Binding data holders carried by a layout with their values.
local Templates, Resources = Engine.SceneObjectTemplate, Engine.Resources
local holder = Templates.Instantiate(Resources.LoadSceneObject("holders"))
local binding = holder:GetComponent("LuaBinding")
check(binding.LuaTextAsset == "intro text", "the layout's text asset")
local values = binding.BindingObjects
check(values.Count == 11, "every binding value")
check(values:Get("speed") == 2.5 and values:Get("on") == true and values:Get("count") == -3, "numbers and flags")
check(values:Get("title") == "a=b", "a text keeps what follows the first '='")
local tint, at = values:Get("tint"), values:Get("at")
check(tint.r == 1 and tint.g == 0 and at.z == 3, "colours and vectors")
local panel = values:Get("panel")
check(panel.name == "Panel" and values:Get("any") == holder, "scene objects by path")
local start = panel:FindChild("Start")
check(start ~= nil and values:Get("bind") == start:GetComponent("LuaBind"), "a component by path and type")
check(values:Get("place") == start.transform and values:Get("rect") == panel.transform, "transforms")
check(values:Item(9).ValueType == Engine.Transform and values:Item(10).ValueType == Engine.RectTransform
      and values:Item(7).ValueType == Host.LuaBind, "a component binding's value type")
local held = Host.BindingObject.New("held", Host.BindingObjectType.Component)
held:SetValue(start.transform)
check(held:GetValue() == start.transform, "a script sets a transform as a component binding")
refused("a transform is no scene object", "Engine.Object expected, got Engine.Transform",
        Host.BindingObject.New("object", Host.BindingObjectType.SceneObject).SetValue,
        Host.BindingObject.New("object", Host.BindingObjectType.SceneObject), start.transform)
local bind = panel:GetComponent("LuaBind")
check(bind.LuaScriptPath == "panel" and #bind.resList == 2 and bind.resMapList[1].name == "start", "LuaBind lists")
check(bind.resList[2] == start:GetComponent("LuaBind"), "LuaBind's component")
local injections = holder:GetComponent("LuaSceneObjectBinding").Injections
check(#injections == 2 and injections[1] == holder and injections[2] == start, "scene object injections")

Application = {}
function Application:update(dt)
    if downloaded == nil and Engine.Time.frameCount < 300 then return end
    check(downloaded == '{"cards":52}', "a download without a digest")
    Host.Zef.Log.I("[Faces] {0} failed checks", failures)
    Engine.Application.Quit(failures)
end
function Application:lateUpdate(dt) end
