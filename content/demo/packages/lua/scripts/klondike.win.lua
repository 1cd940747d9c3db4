-- The win screen (win.template.json): the moves and the time of the game just won, and a
-- button back to the start screen.
local Engine = Host.Engine
local Layout = require 'demo.layout'
local Clock = require('klondike.table').Clock

local M = {}
M.__index = M

-- "Moves 115" and "Time 2:05" for a game of 115 moves and 125.4 seconds.
function M.Texts(moves, seconds)
    return "Moves " .. moves, "Time " .. Clock(seconds)
end

-- Shows the screen under the canvas; `onDone()` runs when its button is clicked.
function M.Open(moves, seconds, onDone)
    local loader = Host.ResLoader.New()
    local screen = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("win.template.json"),
                                                          Engine.GameObject.Find("Canvas"))
    local view = setmetatable({ screen = screen, loader = loader }, M)
    view.moves = screen:FindChild("Moves"):GetComponent("TextLabel")
    view.time = screen:FindChild("Time"):GetComponent("TextLabel")
    view.moves.text, view.time.text = M.Texts(moves, seconds)
    view.design = Layout.Remember(screen, { "Title", "Moves", "Time", "Again", "Again/Text" })
    Layout.Fit(view.design)
    screen:FindChild("Again"):GetComponent("AniButton").onClick:AddListener(onDone)
    return view
end

function M:Close()
    Engine.GameObject.Destroy(self.screen)
    self.loader:Dispose()
end

return M
