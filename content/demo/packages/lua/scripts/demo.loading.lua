-- The loading screen (loading.template.json): while the game's screens load asynchronously
-- through a ResLoader, its ProgressBar follows the share of them loaded, easing to each new
-- share; once everything has loaded and the bar has reached full, `onLoaded()` is called.
local Engine = Host.Engine
local Layout = require 'demo.layout'

local M = {}
M.__index = M

local kStep = 0.25  -- seconds the bar takes to reach each new share

-- Starts loading `names` (asset names) through `loader`.
function M.Open(loader, names, onLoaded)
    local screen = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("loading.template.json"),
                                                          Engine.GameObject.Find("Canvas"))
    local barObject = screen:FindChild("Bar")
    local bar = barObject:GetComponent("ProgressBar")
    bar.targetBar = barObject:FindChild("Fill")
    bar.progress = 0
    local view = setmetatable({ screen = screen, bar = bar, loader = loader, onLoaded = onLoaded, shown = 0 }, M)
    view.design = Layout.Remember(screen, { "Title", "Bar", "Bar/Fill", "Status" })
    view.barLength = bar.maxLangth
    view:Fit()
    for _, name in ipairs(names) do loader:AddToLoad(name) end
    loader:LoadAsync(function() view.loaded = true end)
    return view
end

-- Lays the screen out for the screen's size (the bar's full length too).
function M:Fit()
    self.bar.maxLangth = math.floor(self.barLength * Layout.Fit(self.design))
end

-- Every frame: the bar heads for the share loaded; the end once it shows all of it.
function M:Tick()
    if self.finished then return end
    local share = self.loaded and 1 or self.loader.Progress
    if share > self.shown then
        self.shown = share
        self.bar:ProgressTo(share, kStep)
    end
    if self.loaded and not self.bar.isPlaying and self.bar.progress >= 1 then
        self.finished = true
        self.onLoaded()
    end
end

function M:Close()
    self.screen:Destroy()
end

return M
