-- Loads a script, a text and a scene object template with a LuaBehaviour from packed
-- archives through the resource manager and a loader. Quits 0 only when everything holds.
local Log = Host.Zef.Log
local quit = Host.Engine.Application.Quit

local function check(ok, what)
    if not ok then
        Log.E("[res_archives] failed: " .. what)
        quit(1)
        error(what)
    end
end

ArchiveTest = {}
local manager = Host.ResManager.Instance
local Ready = Host.ResState.Ready

local helper = require 'archive.helper'
check(helper.answer == 42, "script from an archive")
check(manager:IsAsset("APPLICATION.LUA"), "nick names are looked up lower-cased")

local loader = Host.ResLoader.New()
local notes = loader:LoadTextAsset("Notes.txt")
check(notes ~= nil and notes.text == "notes from an archive\n", "text by nick name")
check(loader:LoadTextAsset("game/screens/Notes.txt").text == notes.text, "text by full name")
check(loader:LoadTextAsset("game/screens/notes.txt") == nil, "full names keep their case")

local screens = manager:GetRes("game/screens.ab")
check(screens ~= nil and screens.State == Ready and screens.RefCount == 1, "archive held once by the loader")
local scripts = manager:GetRes("game/scripts.ab")
check(scripts ~= nil and scripts.State == Ready and scripts.RefCount == 2,
      "the dependency is held by the script loader and by this loader")

local TextAsset = Host.Engine.TextAsset
check(#screens.Bundle:GetAllAssetNames() == 3, "the archive behind a resource")
local notesName = "game/screens/Notes.txt"
check(manager:GetRes(notesName).Asset == notes, "a resource's object")
check(manager:GetAsset(notesName, TextAsset) == notes and manager:GetAsset(notesName) == notes, "an object by name")
check(manager:GetAsset(notesName, Host.Engine.Sprite) == nil, "an object of another type")
check(loader:LoadObject("Notes.txt", TextAsset) == notes, "an object of a given type")
check(manager.ResDatas:GetAssetData("game/screens.ab").AssetType == Host.ObjectAssetTypeCode.Bundle,
      "package table entries")
local extra = Host.ResLoader.New()
extra:LoadTextAsset("Notes.txt")
check(manager:GetRes(notesName).RefCount == 2, "a second loader holds the text")
extra:ReleaseRes({notesName})
extra:ReleaseRes(nil)
check(manager:GetRes(notesName).RefCount == 1, "released by a list of names")
extra:Dispose()
local told = {}
local function listener(result, res) told[#told + 1] = tostring(result) .. " " .. res.FullName end
local function dropped() told[#told + 1] = "taken back" end
local notesRes = manager:GetRes(notesName)
notesRes:RegisteResListener(listener)  -- ready: told at once, not kept
notesRes:RegisteResListener(nil)
check(#told == 1 and told[1] == "true " .. notesName, "a ready resource tells a listener at once")
local later = manager:GetRes("game/later/later.txt", TextAsset, true)
later:RegisteResListener(dropped)
later:UnRegisteResListener(dropped)
later:RegisteResListener(listener)

local title = loader:LoadSceneObject("title.template.json")
check(title ~= nil, "template from an archive")
check(loader:LoadSceneObject("notes.txt") == nil, "a text is not a template")
local root = Host.Engine.SceneObjectTemplate.Instantiate(title)
check(root ~= nil, "template instantiated")

local asyncLoader = Host.ResLoader.New()
local asyncDone = false
asyncLoader:AddToLoad("archive.helper.lua")  -- already loaded: counted off
asyncLoader:AddToLoad("later.txt")  -- its archive is read under its hash name
asyncLoader:LoadAsync(function() asyncDone = true end)

Application = { lateUpdate = function() end }
local frames = 0
local releasedAt = nil
function Application:update(dt)
    frames = frames + 1
    check(frames < 120, "asynchronous load finished within 120 frames")
    if not asyncDone then return end
    if releasedAt == nil then
        check(ArchiveTest.awoken == "Title", "the template's behaviour ran its script from an archive")
        check(later == manager:GetRes("game/later/later.txt") and later.State == Ready,
              "text loaded asynchronously from its archive")
        check(#told == 2 and told[2] == "true game/later/later.txt", "only the listener still registered was told")
        check(manager:GetRes("game/later.ab").State == Ready, "archive loaded asynchronously")
        loader:Dispose()
        asyncLoader:Dispose()
        check(manager:GetRes("game/later.ab") ~= nil, "unloading waits for the frame step")
        releasedAt = frames
    elseif frames == releasedAt + 2 then
        check(manager:GetRes("game/later.ab") == nil, "unheld archive unloaded")
        check(manager:GetRes("game/screens/Notes.txt") == nil, "unheld text unloaded")
        -- The behaviour's script came through the script loader, which keeps its archives.
        check(manager:GetRes("game/screens.ab").RefCount == 1, "the script loader holds the screens")
        check(manager:GetRes("game/scripts.ab").RefCount == 1, "and the scripts")
        Log.I("[res_archives] all checks passed")
        quit(0)
    end
end
