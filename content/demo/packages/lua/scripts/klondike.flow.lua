-- The game's screens in turn: a loading screen while the other screens load, then the start
-- screen (start.template.json) chooses draw one or draw three or opens the settings, the
-- table plays that configured deal of the seed library, a win shows the win screen
-- (klondike.win) whose button returns to the start screen, and the back key returns there
-- from the table, the settings or the win screen. Every change of screen fades through black
-- (demo.fade). Starting a deal calls PlaySeed, a win calls OnGameEnd with "win", leaving a
-- game with the back key (or replaying it) OnGameEnd with "quit". A deal chosen on the command
-- line (klondike.deals) is played at once, in place of the start screen.
local Klondike = require 'klondike.model'
local Deals = require 'klondike.deals'
local Table = require 'klondike.table'
local Settings = require 'klondike.settings'
local Win = require 'klondike.win'
local Loading = require 'demo.loading'
local Fade = require 'demo.fade'
local Layout = require 'demo.layout'
local Elements = require 'demo.elements'
local Engine = Host.Engine
local Seed = Host.SolitaireSeed
local Log = Host.Zef.Log

local M = {}
M.__index = M

M.SCREENS = { "start.template.json", "settings.template.json" }  -- loaded behind the loading screen
M.SWEEP_SECONDS = 1.5  -- the light sweep across the title

-- The screens of the script world before a soft restart stay in the scene: they go first.
local function clearScreens(canvas)
    for _, name in ipairs({ "Loading", "Start", "Settings", "Table", "Win" }) do
        local old = canvas:FindChild(name)
        while old do
            Engine.GameObject.DestroyImmediate(old)
            old = canvas:FindChild(name)
        end
    end
    local backdrop = Engine.GameObject.Find("Backdrop")
    if backdrop then Engine.GameObject.DestroyImmediate(backdrop) end
end

-- Opens the screens; `chosen` (a deal of klondike.deals, or nil) is played once they loaded.
function M.Open(chosen)
    clearScreens(Engine.GameObject.Find("Canvas"))
    local loader = Host.ResLoader.New()
    local flow = setmetatable({ loader = loader, games = 0, fader = Fade.New(loader), chosen = chosen }, M)
    flow.loading = Loading.Open(loader, M.SCREENS, function() flow:Loaded() end)
    return flow
end

-- Every frame, from Application:update.
function M:Tick(dt)
    if self.loading then self.loading:Tick() end
    if self.table then self.table:Tick(dt) end
end

function M:Loaded()
    self.fader:Swap(function()
        self.loading:Close()
        self.loading = nil
        self:ShowStart()
        if self.chosen then self:Start(self.chosen) end
    end)
end

function M:ShowStart()
    local start = Engine.SceneObjectTemplate.Instantiate(self.loader:LoadSceneObject("start.template.json"),
                                                         Engine.GameObject.Find("Canvas"))
    self.start = start
    self.startShownAt = Engine.Time.time
    for name, draw in pairs({ DrawOne = Seed.EDraw.Draw1, DrawThree = Seed.EDraw.Draw3 }) do
        start:FindChild(name):GetComponent("AniButton").onClick:AddListener(function() self:Play(draw) end)
    end
    Elements.TintOnlyWhilePressed(start, { "DrawOne", "DrawThree", "Settings" })
    start:FindChild("Settings"):GetComponent("AniButton").onClick:AddListener(function() self:OpenSettings() end)
    local title = start:FindChild("Title")
    title:GetComponent("MoveLightControl4").curve = Engine.AnimationCurve.Linear(0, -1, M.SWEEP_SECONDS, 1)
    local label = title:GetComponent("TextLabel")
    self.startDesign = Layout.Remember(start, { "Title", "Rules", "DrawOne", "DrawOne/Text", "DrawThree",
                                                "DrawThree/Text", "Settings", "Settings/Text" })
    Layout.Fit(self.startDesign)
    Log.I("[Flow] start screen: {0}", label.text)
end

-- Lays every open screen out again for the screen's new size.
function M:Resize()
    if self.loading then self.loading:Fit() end
    if self.startDesign then Layout.Fit(self.startDesign) end
    for _, key in ipairs({ "settings", "win" }) do
        if self[key] then Layout.Fit(self[key].design) end
    end
    if self.table then self.table:Layout() end
end

-- The start screen again, after a game, the win screen or the settings.
function M:ShowStartAgain()
    self.start:SetActive(true)
    self.startShownAt = Engine.Time.time
end

-- Seconds the start screen has been showing; minus infinity while it is not.
function M:StartShownFor()
    if not (self.start and self.start.activeSelf) then return -math.huge end
    return Engine.Time.time - self.startShownAt
end

-- Clicks that arrive while a screen changes are ignored.
function M:Ready()
    return self.start ~= nil and not self.fader.busy
end

function M:Play(draw)
    if not self:Ready() or self.table then return end
    local deal = Deals.Next(draw, self.games)
    if not deal then
        Log.W("[Flow] no configured deal for this draw mode")
        return
    end
    self.games = self.games + 1
    self.fader:Swap(function() self:Start(deal) end)
end

-- Opens the table for `deal` (klondike.deals).
function M:Start(deal)
    local game = Klondike.FromDealDocument(deal.document, deal.drawCount)
    Seed.SeedSystem.PlaySeed(deal.seedId)
    self.start:SetActive(false)
    self.table = Table.Open(game, function() self:End("win") end,
                            { dealName = "Deal " .. deal.seedId, onReplay = function() self:Replay() end,
                              onNewDeal = function() self:NewDeal() end })
    self.table.deal = deal
    Log.I("[Flow] playing deal {0}, draw {1}", deal.seedId, game.drawCount)
end

-- Leaves the game on the table and deals the same deal again.
function M:Replay()
    if not self.table or self.fader.busy then return end
    self:End("quit", self.table.deal)
end

-- Gives up the game on the table ("lose") for the next configured deal of its draw mode.
function M:NewDeal()
    if not self.table or self.fader.busy then return end
    local deal = Deals.Next(self.table.game.drawCount == 1 and Seed.EDraw.Draw1 or Seed.EDraw.Draw3, self.games)
    if deal then self.games = self.games + 1 end
    self:End("lose", deal)
end

-- Ends the game on the table with `result`; then the win screen, the start screen, or the
-- table again with deal `again`.
function M:End(result, again)
    local view = self.table
    if not view then return end
    Seed.SeedSystem.OnGameEnd(result, view.game.moves, 0)
    Log.I("[Flow] game over: {0} after {1} moves", result, view.game.moves)
    self.table = nil
    self.fader:Swap(function()
        view:Close()
        if again then
            self:Start(again)
        elseif result == "win" then
            self.win = Win.Open(view.game.moves, view.seconds, function() self:Home() end)
        else
            self:ShowStartAgain()
        end
    end)
end

-- Closes the screen kept under `key` (the win screen, the settings) and shows the start screen.
function M:CloseToStart(key)
    local view = self[key]
    if not view then return end
    self[key] = nil
    self.fader:Swap(function()
        view:Close()
        self:ShowStartAgain()
    end)
end

-- From the win screen back to the start screen.
function M:Home() self:CloseToStart("win") end

function M:OpenSettings()
    if not self:Ready() or self.settings then return end
    self.fader:Swap(function()
        self.start:SetActive(false)
        self.settings = Settings.Open(self.loader, function() self:CloseSettings() end)
    end)
end

function M:CloseSettings() self:CloseToStart("settings") end

-- The back key: from the settings, the win screen or the table back to the start screen.
function M:Back()
    if self.settings then
        self:CloseSettings()
    elseif self.win then
        self:Home()
    else
        self:End("quit")
    end
end

return M
