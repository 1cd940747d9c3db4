-- Scripts stay inside the host's faces: recursion through native code ends as a Lua error a
-- pcall catches (also on a 1 MB stack: the suite runs this content with `ulimit -s 1024`),
-- and no door to native code or bytecode is open. Quits with the number of failed checks.
local failures = 0
local function check(condition, what)
    if not condition then
        failures = failures + 1
        Host.Engine.Log.Error("check failed: " .. what)
    end
end

-- Each shape recurses without end through a C function.
local endless = true
local recursions = {
    ["gsub callback"] = function()
        local function f() return (string.gsub("x", "x", f)) end
        return f()
    end,
    ["coroutines resumed inside one another"] = function()
        local function f()
            local ok, err = coroutine.resume(coroutine.create(f))
            if not ok then error(err, 0) end
        end
        return f()
    end,
    ["wrapped coroutines"] = function()
        local function f() return coroutine.wrap(f)() end
        return f()
    end,
    ["sort comparator"] = function()
        local function f() table.sort({3, 2, 1}, function(a, b) f() return a < b end) end
        return f()
    end,
    ["load reader"] = function()
        local function f()
            local chunk, err = load(function() f() return nil end)
            if not chunk then error(err, 0) end
        end
        return f()
    end,
    ["__tostring through print"] = function()
        local t = setmetatable({}, {__tostring = function(t) print(t) return "x" end})
        print(t)
    end,
    ["__tostring through format"] = function()
        local t
        t = setmetatable({}, {__tostring = function() return string.format("%s", t) end})
        return string.format("%s", t)
    end,
    ["host calls through __tostring and gsub"] = function()
        local t = setmetatable({}, {})
        getmetatable(t).__tostring = function(self)
            return (string.gsub("x", "x", function() Host.Zef.Log.I(self) return "y" end))
        end
        Host.Zef.Log.I(t)
    end,
    ["require through preload"] = function()
        setmetatable(package.preload, {__index = function(_, name)
            return function() return require(name .. "x") end
        end})
        return require("a")
    end,
    -- A limit met inside a hook ends the library's start-up, not just that hook.
    ["seed hooks that start the library"] = function()
        local Seed = Host.SolitaireSeed.SeedSystem
        local function again() Seed.Init() return "" end
        Seed.LoadTextFileFunc, Seed.GetConstantFunc = again, again
        Seed.Init()
    end,
    ["finalizers collecting"] = function()
        local function make()
            local proxy = newproxy(true)
            getmetatable(proxy).__gc = function() if endless then make() collectgarbage() end end
        end
        make()
        collectgarbage()
    end,
}
for name, shape in pairs(recursions) do
    local ok, err = pcall(shape)
    err = tostring(err)
    check(not ok and (err:find("stack overflow") or err:find("nested deeper than")),
          name .. " ends as an error, got: " .. err:sub(1, 200))
end
endless = false
setmetatable(package.preload, nil)
Host.SolitaireSeed.SeedSystem.LoadTextFileFunc, Host.SolitaireSeed.SeedSystem.GetConstantFunc = nil, nil
collectgarbage()

-- The doors to native code and to bytecode, each closed.
local dumped = os.tmpname()
local file = assert(io.open(dumped, "wb"))
file:write(string.dump(function() return "bytecode ran" end))
file:close()
local function refused(door)
    local ok, result = pcall(door)
    return not ok or result == nil
end
local doors = {
    ["require 'ffi'"] = function() return require("ffi") end,
    ["ffi in package.loaded"] = function() return package.loaded.ffi end,
    ["package.loadlib"] = function() return package.loadlib end,
    ["a file searcher on package.path"] = function() package.path = dumped return require("from_path") end,
    ["a C searcher on package.cpath"] = function() package.cpath = dumped return require("from_cpath") end,
    ["a raw loader in load's upvalues"] = function()
        for i = 1, 10 do if debug.getupvalue(load, i) ~= nil then return true end end
    end,
    ["bytecode through load"] = function() return load(string.dump(function() end)) end,
    ["bytecode through dofile"] = function() return dofile(dumped) end,
    ["the registry"] = function() return debug.getregistry end,
    ["host objects' metatables"] = function() return debug.getmetatable end,
    ["host function upvalues"] = function() return debug.getupvalue(Host.Zef.Log.I, 1) end,
    ["replacing host function upvalues"] = function()
        return debug.setupvalue(Host.Zef.Log.I, 1, Host.Zef.Log.W)
    end,
    ["host functions on the call stack"] = function()
        for level = 2, 30 do
            local info = debug.getinfo(level, "Sf")
            if info and info.what == "C" and info.func ~= pcall then
                local ok = pcall(info.func, io.stdout)
                if ok then return true end
            end
        end
    end,
}
for name, door in pairs(doors) do check(refused(door), name .. " is closed") end
os.remove(dumped)

-- Hostile data through the host's readers ends as an error.
local deepJson = string.rep("[", 20000)
local jsonFile = os.tmpname()
file = assert(io.open(jsonFile, "wb"))
file:write(deepJson)
file:close()
for name, read in pairs({FromJson = function() return Host.SerializeHelper.FromJson(deepJson) end,
                         LoadJson = function() return Host.SerializeHelper.LoadJson(jsonFile) end}) do
    local ok, err = pcall(read)
    check(not ok and tostring(err):find("nested deeper than 256 levels"), name .. " of deep JSON: " .. tostring(err))
end
os.remove(jsonFile)

-- A NUL byte in a path is refused: the system would act on the part before it.
local FileExplore = Host.FileExplore
local base = os.tmpname() .. "_dir"
FileExplore.createDir(base .. "/saves/cache")
FileExplore.SaveFile(base .. "/saves/slot1.txt", "slot one")
local nulPaths = {
    deleteDir = function() FileExplore.deleteDir(base .. "/saves\0/cache") end,
    createDir = function() FileExplore.createDir(base .. "/saves\0/cache") end,
    ReadFile = function() return FileExplore.ReadFile(base .. "/saves/slot1.txt\0.png") end,
    isFileExist = function() return FileExplore.isFileExist(base .. "/saves/slot1.txt\0.png") end,
    isDirExist = function() return FileExplore.isDirExist(base .. "/saves\0/x") end,
    getFiles = function() return FileExplore.getFiles(base .. "/saves\0/x", true) end,
    GetDirs = function() return FileExplore.GetDirs(base .. "/saves\0/x", false) end,
    SaveFile = function() FileExplore.SaveFile(base .. "/saves/slot1.txt\0.png", "lost") end,
    DeserializeBinary = function() return Host.SerializeHelper.DeserializeBinary(base .. "/saves/slot1.txt\0.bin") end,
    LoadJson = function() return Host.SerializeHelper.LoadJson(base .. "/saves/slot1.txt\0.json") end,
}
for name, face in pairs(nulPaths) do
    local ok, err = pcall(face)
    check(not ok and tostring(err):find("a path with a NUL byte"), name .. " refuses a NUL byte: " .. tostring(err))
end
check(FileExplore.ReadFile(base .. "/saves/slot1.txt") == "slot one" and FileExplore.isDirExist(base .. "/saves/cache"),
      "the folder before the NUL byte is untouched")
FileExplore.deleteDir(base)

-- A line break in a logged text does not start a line of its own (the suite's run of this
-- content fails on a line that begins with the forged text).
Host.Zef.Log.I("link https://x.test/\n[Update] downloading 9.9.9 (forged)")
Host.Engine.Application.OpenURL("https://x.test/\n[Update] downloading 9.9.9 (forged)")

-- Request bodies held by the host are seen by the collector: making and dropping 10 MB ones
-- does not grow the process without end.
do
    local body = string.rep("b", 10 * 1024 * 1024)
    for _ = 1, 300 do Host.Engine.UploadHandlerRaw.New(body) end
end
local status = assert(io.open("/proc/self/status", "r"))
local rss = tonumber(status:read("*a"):match("VmRSS:%s*(%d+)"))
status:close()
check(rss < 1500 * 1024, "the process stays small after 3 GB of dropped request bodies: " .. rss .. " kB")

-- What stays open works as before.
check(load("return 1 + 1")() == 2 and loadstring("return 3")() == 3, "text still loads")
check(select(2, string.gsub("aaa", "a", function() return "b" end)) == 3, "gsub with a function")
check(coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)(1) == 2, "wrap yields")
local co = coroutine.wrap(function() error("inside") end)
local ok, err = pcall(co)
check(not ok and err:find("inside"), "an error in a wrapped coroutine reaches the caller")
check(require("jit.util") ~= nil and debug.traceback():find("stack traceback") ~= nil, "jit.util and traceback")

Application = {}
function Application:update() Host.Engine.Application.Quit(failures) end
function Application:lateUpdate() end
