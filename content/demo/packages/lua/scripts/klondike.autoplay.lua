-- A simple player for the headless demo and the tests: it takes the first move of a fixed
-- order of preference (a card to a foundation, a run that uncovers a face-down card, the
-- waste card onto a pile, a draw) until the game can finish by itself or a whole pass
-- through the stock brings nothing new. Not a solver: it wins the easier deals.
local Klondike = require 'klondike.model'

local M = {}

local function toFoundation(game)
    local sources = { Klondike.WASTE }
    for i = 1, Klondike.PILES do sources[#sources + 1] = Klondike.Pile(i) end
    for _, from in ipairs(sources) do
        if #game:Cards(from) > 0 then
            for suit = 1, 4 do
                if game:Move(from, 1, Klondike.Foundation(suit)) then return true end
            end
        end
    end
    return false
end

-- Moves the face-up run of a pile when a face-down card lies under it.
local function uncover(game)
    for i = 1, Klondike.PILES do
        local cards = game.piles[i]
        local run = 0
        while run < #cards and cards[#cards - run].up do run = run + 1 end
        if run > 0 and run < #cards then
            local from = Klondike.Pile(i)
            local place = game:BestPlace(from, run)
            if place and place.kind == "pile" then return game:Move(from, run, place) end
        end
    end
    return false
end

local function wasteToPile(game)
    if #game.waste == 0 then return false end
    local place = game:BestPlace(Klondike.WASTE, 1)
    return place ~= nil and place.kind == "pile" and game:Move(Klondike.WASTE, 1, place)
end

-- Plays `game` as far as it gets; true when it is won (the finish played by AutoFinish).
-- `onMove(game)` is called after every move when given.
function M.Play(game, onMove)
    local idleDraws = 0
    while not game:CanAutoFinish() do
        local moved = toFoundation(game) or uncover(game) or wasteToPile(game)
        if moved then
            idleDraws = 0
        else
            -- A pass through stock and waste with nothing else to do: the player is stuck.
            if idleDraws > (#game.stock + #game.waste) / game.drawCount + 2 or not game:Draw() then
                return false
            end
            idleDraws = idleDraws + 1
        end
        if onMove then onMove(game) end
    end
    game:AutoFinish()
    return game:IsWon()
end

return M
