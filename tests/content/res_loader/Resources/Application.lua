-- Loads a script and a text through the resource manager's tables and a script-owned loader,
-- then checks references and the deferred unload. Quits 0 when everything holds.
local Log = Host.Zef.Log
local quit = Host.Engine.Application.Quit

local function check(ok, what)
    if not ok then
        Log.E("[res_loader] failed: " .. what)
        quit(1)
        error(what)
    end
end

local greeting = require 'res.greeting'
check(greeting == "hello from a package", "script from the package table")

local manager = Host.ResManager.Instance
check(manager:IsAsset("NOTES.TXT"), "nick names are looked up lower-cased")

local loader = Host.ResLoader.New()
local notes = loader:LoadTextAsset("Notes.txt")
check(notes ~= nil and notes.text == "some notes\n", "text asset by nick name")
check(loader:LoadJsonSync("notes.txt") == "some notes\n", "LoadJsonSync of a plain text")
local res = manager:GetRes("resources:notes")
check(res ~= nil and res.RefCount == 1, "one reference for the loader")

local done = false
loader:AddToLoad("resources:later")
loader:LoadAsync(function() done = true end)

Application = { lateUpdate = function() end }
local frames = 0
function Application:update(dt)
    frames = frames + 1
    if frames == 3 then
        check(done, "asynchronous load finished")
        loader:Dispose()
        check(manager:GetRes("resources:notes") ~= nil, "unloading waits for the frame step")
    elseif frames == 5 then
        check(manager:GetRes("resources:notes") == nil, "unheld resource unloaded")
        Log.I("[res_loader] all checks passed")
        quit(0)
    end
end
