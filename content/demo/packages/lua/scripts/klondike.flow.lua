-- The game's screens in turn: the start screen (start.template.json) chooses draw one or draw
-- three, the table plays that configured deal of the seed library, a win shows the win screen
-- (klondike.win) whose button returns to the start screen, and the back key returns there
-- from the table or the win screen. Starting a deal calls PlaySeed, a win calls OnGameEnd
-- with "win", leaving a game with the back key OnGameEnd with "quit".
local Klondike = require 'klondike.model'
local Table = require 'klondike.table'
local Win = require 'klondike.win'
local Engine = Host.Engine
local Seed = Host.SolitaireSeed
local Log = Host.Zef.Log

local M = {}
M.__index = M

-- The screens of the script world before a soft restart stay in the scene: they go first.
local function clearScreens(canvas)
    for _, name in ipairs({ "Start", "Table", "Win" }) do
        local old = canvas:FindChild(name)
        while old do
            Engine.GameObject.DestroyImmediate(old)
            old = canvas:FindChild(name)
        end
    end
end

-- The screens lie on the felt: the background colour of the camera, which the whole picture
-- starts from (cheaper than a screen-sized image under every screen).
local function feltCamera()
    if Engine.GameObject.Find("Camera") then return end
    Engine.GameObject.New("Camera", nil):AddComponent("Camera").backgroundColor = Engine.Color.New(0.05, 0.35, 0.18, 1)
end

function M.Open()
    local loader = Host.ResLoader.New()
    local canvas = Engine.GameObject.Find("Canvas")
    clearScreens(canvas)
    feltCamera()
    local start = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("start.template.json"), canvas)
    local flow = setmetatable({ loader = loader, start = start, games = 0 }, M)
    for name, draw in pairs({ DrawOne = Seed.EDraw.Draw1, DrawThree = Seed.EDraw.Draw3 }) do
        start:FindChild(name):GetComponent("AniButton").onClick:AddListener(function() flow:Play(draw) end)
    end
    return flow
end

function M:Play(draw)
    local document = Seed.SeedSystem.GetSeed(Seed.EGameType.Normal, draw, self.games)
    local seedId = document:match('"seedId":"([^"]*)"')
    if not seedId then
        Log.W("[Flow] no configured deal for this draw mode")
        return
    end
    self.games = self.games + 1
    self:Start(document, seedId, draw == Seed.EDraw.Draw1 and 1 or 3)
end

-- Opens the table for deal document `document` (seed `seedId`), drawn `drawCount` at a time.
function M:Start(document, seedId, drawCount)
    local game = Klondike.FromDealDocument(document, drawCount)
    Seed.SeedSystem.PlaySeed(seedId)
    self.start:SetActive(false)
    self.table = Table.Open(game, function() self:End("win") end)
    Log.I("[Flow] playing deal {0}, draw {1}", seedId, game.drawCount)
end

function M:End(result)
    local view = self.table
    if not view then return end
    Seed.SeedSystem.OnGameEnd(result, view.game.moves, 0)
    Log.I("[Flow] game over: {0} after {1} moves", result, view.game.moves)
    self.table = nil
    view:Close()
    if result == "win" then
        self.win = Win.Open(view.game.moves, view.seconds, function() self:Home() end)
    else
        self.start:SetActive(true)
    end
end

-- From the win screen back to the start screen.
function M:Home()
    if self.win then
        self.win:Close()
        self.win = nil
    end
    self.start:SetActive(true)
end

-- The back key: from the table or the win screen back to the start screen.
function M:Back()
    if self.win then return self:Home() end
    self:End("quit")
end

return M
