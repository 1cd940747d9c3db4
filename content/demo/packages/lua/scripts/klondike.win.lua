-- The win screen (win.template.json): the moves and the time of the game just won, and a
-- button back to the start screen.
local Engine = Host.Engine

local M = {}
M.__index = M

-- "Moves 115" and "Time 2:05" for a game of 115 moves and 125.4 seconds.
function M.Texts(moves, seconds)
    local whole = math.floor(seconds)
    return "Moves " .. moves, string.format("Time %d:%02d", math.floor(whole / 60), whole % 60)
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
    -- Centred: a label's text starts at its box's left edge, half the font size per character.
    for _, label in ipairs({ view.moves, view.time }) do
        label.rectTransform.sizeDelta = Engine.Vector2.New(#label.text * label.fontSize / 2, label.fontSize * 1.2)
    end
    screen:FindChild("Again"):GetComponent("AniButton").onClick:AddListener(onDone)
    return view
end

function M:Close()
    Engine.GameObject.Destroy(self.screen)
    self.loader:Dispose()
end

return M
