-- The client side of a hot update, as a game ships it: asks the update server for its
-- resources_config.json and project.manifest, and when the server has another version of
-- this app's content base, downloads into the download folder (ResKitUtil.CandyDownPath)
-- every file the next start needs there, each proven by its MD5 digest, and the
-- configuration last: only a download with its configuration is complete. The host moves it
-- into place at the next start (or soft restart) and proves it again.
--
-- A download is resumed, never trusted: every run that finds a newer version on the server
-- fetches its manifest again and fetches each file the download folder does not already
-- hold with the right digest. So a download the host refused (a file missing or wrong, a
-- server fixed since) is completed, while one that only waits for the next start (storage
-- short) costs no transfer and no restart.
--
-- The server holds what `zefhost pack --update-from` wrote: the files that differ from the
-- build the update was made from. Files the server lacks are the same as in the content that
-- shipped with the app, and are copied from there (file:// addresses).
local ResKitUtil = Host.ResKitUtil
local Application = Host.Engine.Application
local Log = Host.Zef.Log
local MD5 = Host.Zef.MD5

local M = {}
local CONFIG = "resources_config.json"

-- The address after "--update-url" among the command line's words for the scripts.
function M.AddressFromArgs(args)
    for i = 1, #args - 1 do
        if args[i] == "--update-url" then return (args[i + 1]:gsub("/+$", "")) end
    end
    return nil
end

local function entriesByName(manifest)
    local byName = {}
    if manifest then
        for _, entry in ipairs(manifest.DataList) do byName[entry.Name] = entry.Md5 end
    end
    return byName
end

-- A name from the server may not leave the download folder.
local function isContained(name)
    if name == "" or name:sub(1, 1) == "/" or name:find("\\", 1, true) then return false end
    for part in name:gmatch("[^/]+") do
        if part == ".." then return false end
    end
    return true
end

-- Where the shipped content keeps the candy file `name`: tables in Resources, archives in
-- StreamingAssets.
local function shippedName(name, packages)
    for _, package in ipairs(packages) do
        if name == package .. "/" .. package .. ".bytes" then return "Resources/" .. package .. ".bytes" end
    end
    return "StreamingAssets/" .. name
end

-- The files to fetch, as { name, url, md5 }, or nil and the reason.
local function plan(server, manifest, remote)
    local inCandy = ResKitUtil.IsCandy and entriesByName(ResKitUtil.LoadProjectManifest(ResKitUtil.CandyPath)) or {}
    local shipped = entriesByName(ResKitUtil.LoadProjectManifest(Application.dataPath))
    local files, configMd5, configSize = {}, nil, nil
    for _, entry in ipairs(manifest.DataList) do
        local name, md5 = entry.Name, entry.Md5
        if not isContained(name) then return nil, "the manifest names " .. name .. " outside the folder" end
        if name == CONFIG then
            configMd5, configSize = md5, entry.Size
        elseif inCandy[name] ~= md5 then
            local shippedFile = shippedName(name, remote.cloudPackages)
            local url = shipped[shippedFile] == md5 and ("file://" .. Application.dataPath .. "/" .. shippedFile)
                or (server .. "/" .. name)
            files[#files + 1] = { name = name, url = url, md5 = md5, size = entry.Size }
        end
    end
    if not configMd5 then return nil, "the manifest does not list " .. CONFIG end
    files[#files + 1] = { name = CONFIG, url = server .. "/" .. CONFIG, md5 = configMd5, size = configSize }
    return files
end

-- The files the download folder does not already hold with their digests.
local function missing(files, folder)
    local needed = {}
    for _, file in ipairs(files) do
        if MD5.BuildFileMd5(folder .. "/" .. file.name) ~= file.md5 then needed[#needed + 1] = file end
    end
    return needed
end

local function downloadAll(files, folder, done)
    local downloads = Host.DownLoadManager.Instance
    local index = 0
    local function nextFile()
        index = index + 1
        local file = files[index]
        if not file then return done(true) end
        -- The manifest's size cuts a body that would not end.
        downloads:DownloadFile(file.url, folder .. "/" .. file.name, file.md5, function(ok, reason)
            if not ok then return done(false, file.name .. ": " .. tostring(reason)) end
            nextFile()
        end, file.size)
    end
    nextFile()
end

-- A configuration read from `folder`, or nil when there is none or it does not read.
local function readConfig(folder)
    local ok, config = pcall(ResKitUtil.LoadResConfig, folder)
    return ok and config or nil
end

-- Why the server's configuration `remote` is not to be downloaded, or nil.
local function reasonToSkip(remote)
    local inUse = ResKitUtil.IsCandy and readConfig(ResKitUtil.CandyPath) or ResKitUtil.LoadResConfig()
    if remote.version == inUse.version then return "content " .. inUse.version .. " is up to date" end
    if remote.baseCode ~= ResKitUtil.LoadResConfig().baseCode then
        return "the server's " .. remote.version .. " is for another app base"
    end
    return nil
end

local function fetchFiles(server, remote, manifest, done)
    local files, problem = plan(server, manifest, remote)
    if not files then return done(false, problem) end
    files = missing(files, ResKitUtil.CandyDownPath)
    if #files == 0 then return done(false, remote.version .. " is downloaded and waits for the next start") end
    Log.I("[Update] downloading {0}: {1} files", remote.version, #files)
    downloadAll(files, ResKitUtil.CandyDownPath, function(complete, failure)
        done(complete, complete and (remote.version .. " downloaded") or failure)
    end)
end

local function fetchContent(server, remote, done)
    local down = ResKitUtil.CandyDownPath
    Host.DownLoadManager.Instance:DownloadFile(server .. "/project.manifest", down .. "/project.manifest", "",
        function(ok, reason)
            if not ok then return done(false, "no manifest: " .. tostring(reason)) end
            local read, manifest = pcall(ResKitUtil.LoadProjectManifest, down)
            if not read or not manifest then return done(false, "the server's manifest does not read") end
            -- A signed update has its signature beside the manifest; a build that asks for one
            -- refuses the download without it, and one that does not ignores it.
            local signature = "/project.manifest.sig"
            Host.DownLoadManager.Instance:DownloadFile(server .. signature, down .. signature, "",
                function() fetchFiles(server, remote, manifest, done) end)
        end)
end

-- Checks `server` and downloads a newer version; `done(downloaded, message)` is called once.
function M.Fetch(server, done)
    local scratch = Application.persistentDataPath .. "/candy_next"
    Host.DownLoadManager.Instance:DownloadFileText(server .. "/" .. CONFIG, scratch .. "/" .. CONFIG, "",
        function(ok, reason)
            if not ok then return done(false, "no configuration from " .. server .. ": " .. tostring(reason)) end
            local remote = readConfig(scratch)
            if not remote then return done(false, "the server's configuration does not read") end
            local skip = reasonToSkip(remote)
            if skip then return done(false, skip) end
            fetchContent(server, remote, done)
        end)
end

return M
