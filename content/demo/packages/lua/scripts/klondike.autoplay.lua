-- A simple player for the headless demo and the tests: it takes the first move of a fixed
-- order of preference (a card to a foundation, a run that uncovers a face-down card, the
-- waste card onto a pile, a draw) until the game can finish by itself or a whole pass
-- through the stock brings nothing new. Not a solver: it wins the easier deals.
local Klondike = require 'klondike.model'

local M = {}

-- Each returns the move it made ({ from, count, to }) or nil.
local function toFoundation(game)
    local sources = { Klondike.WASTE }
    for i = 1, Klondike.PILES do sources[#sources + 1] = Klondike.Pile(i) end
    for _, from in ipairs(sources) do
        if #game:Cards(from) > 0 then
            for suit = 1, 4 do
                local to = Klondike.Foundation(suit)
                if game:Move(from, 1, to) then return { from = from, count = 1, to = to } end
            end
        end
    end
    return nil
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
            if place and place.kind == "pile" and game:Move(from, run, place) then
                return { from = from, count = run, to = place }
            end
        end
    end
    return nil
end

local function wasteToPile(game)
    if #game.waste == 0 then return nil end
    local place = game:BestPlace(Klondike.WASTE, 1)
    if place and place.kind == "pile" and game:Move(Klondike.WASTE, 1, place) then
        return { from = Klondike.WASTE, count = 1, to = place }
    end
    return nil
end

-- Plays `game` as far as it gets; true when it is won (the finish played by AutoFinish).
-- `onMove(move)` is called after every move ({ from, count, to }; a draw has only
-- `from`, the stock) when given.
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
        if onMove then onMove(moved or { from = Klondike.STOCK }) end
    end
    game:AutoFinish()
    return game:IsWon()
end

return M
