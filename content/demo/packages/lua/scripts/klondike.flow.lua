-- The game's screens in turn: the start screen (start.template.json) chooses draw one or draw
-- three, the table plays that configured deal of the seed library, and the back key or the
-- end of the game returns to the start screen. Starting a deal calls PlaySeed, a win calls
-- OnGameEnd with "win", leaving a game with the back key OnGameEnd with "quit".
local Klondike = require 'klondike.model'
local Table = require 'klondike.table'
local Engine = Host.Engine
local Seed = Host.SolitaireSeed
local Log = Host.Zef.Log

local M = {}
M.__index = M

function M.Open()
    local loader = Host.ResLoader.New()
    local start = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("start.template.json"),
                                                         Engine.GameObject.Find("Canvas"))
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
    local game = Klondike.FromDealDocument(document, draw == Seed.EDraw.Draw1 and 1 or 3)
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
    self.start:SetActive(true)
end

-- The back key: from the table back to the start screen.
function M:Back()
    self:End("quit")
end

return M
