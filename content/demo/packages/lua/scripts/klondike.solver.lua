-- A bounded Klondike solver for the tests: a depth-first search over the tables a game can
-- reach, each table seen once, that stops after a given number of tables. It proves a deal
-- winnable by finding a win; the caller replays the win through klondike.model, so the proof
-- holds under the game's own rules whatever shortcuts the search takes.
--
-- The search works on a compact copy of the table: a card is a number 0..51 (suit * 13 +
-- rank - 1), a pile an array with the index of its first face-up card, a foundation the
-- rank on top of its suit. Cards that no other card could still need go to their foundation
-- at once (the usual safe rule); the other moves are tried best first.
local Klondike = require 'klondike.model'

local M = {}

local function rankOf(card) return card % 13 + 1 end
local function suitOf(card) return math.floor(card / 13) end
local function isRed(card) local suit = suitOf(card) return suit == 1 or suit == 2 end
local function encode(card) return card.suit * 13 + card.rank - 1 end

-- The compact table of model game `game`, just dealt or part played.
local function compact(game)
    local state = { piles = {}, firstUp = {}, found = { [0] = 0, 0, 0, 0 }, stock = {}, waste = {},
                    drawCount = game.drawCount }
    for i = 1, Klondike.PILES do
        local pile = {}
        state.firstUp[i] = #game.piles[i] + 1
        for depth, card in ipairs(game.piles[i]) do
            pile[depth] = encode(card)
            if card.up and state.firstUp[i] > depth then state.firstUp[i] = depth end
        end
        state.piles[i] = pile
    end
    for i = 1, 4 do
        local cards = game.foundations[i]
        if #cards > 0 then state.found[cards[1].suit] = #cards end
    end
    for i, card in ipairs(game.stock) do state.stock[i] = encode(card) end
    for i, card in ipairs(game.waste) do state.waste[i] = encode(card) end
    return state
end

-- The table as a string: piles in a fixed order (which pile holds what does not matter to a
-- win), foundations, stock and waste.
local function key(state)
    local piles = {}
    for i = 1, Klondike.PILES do
        local pile = state.piles[i]
        local chars = { string.char(48 + state.firstUp[i]) }
        for depth = 1, #pile do chars[depth + 1] = string.char(65 + pile[depth]) end
        piles[i] = table.concat(chars)
    end
    table.sort(piles)
    local rest = { string.char(65 + state.found[0], 65 + state.found[1], 65 + state.found[2], 65 + state.found[3]) }
    for i = 1, #state.stock do rest[#rest + 1] = string.char(65 + state.stock[i]) end
    rest[#rest + 1] = "/"
    for i = 1, #state.waste do rest[#rest + 1] = string.char(65 + state.waste[i]) end
    return table.concat(piles, "|") .. "#" .. table.concat(rest)
end

local function fitsFoundation(state, card)
    return state.found[suitOf(card)] == rankOf(card) - 1
end

local function fitsPile(state, card, pile)
    local cards = state.piles[pile]
    local under = cards[#cards]
    if under == nil then return rankOf(card) == Klondike.KING end
    return rankOf(under) == rankOf(card) + 1 and isRed(under) ~= isRed(card)
end

-- No card of the other colour could still want to go onto it.
local function safeToFoundation(state, card)
    local rank = rankOf(card)
    if rank <= 2 then return true end
    local a, b = 0, 3  -- the black suits
    if not isRed(card) then a, b = 1, 2 end
    return state.found[a] >= rank - 1 and state.found[b] >= rank - 1
end

-- The moves, each undone by `undo(state, move)`. A source or target of 0 is the waste;
-- piles are 1..7.
local function turnUp(state, pile)
    local cards = state.piles[pile]
    if #cards > 0 and state.firstUp[pile] > #cards then
        state.firstUp[pile] = #cards
        return true
    end
    if #cards == 0 then state.firstUp[pile] = 1 end
    return false
end

local function takeTop(state, from)
    local cards = from == 0 and state.waste or state.piles[from]
    local card = cards[#cards]
    cards[#cards] = nil
    return card
end

local draw, undraw

local function apply(state, move)
    local kind = move.kind
    for _ = 1, move.draws or 0 do draw(state, move) end
    if kind == "found" then
        local card = takeTop(state, move.from)
        state.found[suitOf(card)] = rankOf(card)
        move.card = card
        move.turned = move.from ~= 0 and turnUp(state, move.from)
    elseif kind == "pile" then
        local target = state.piles[move.to]
        if move.from == 0 then
            target[#target + 1] = takeTop(state, 0)
        else
            local source = state.piles[move.from]
            local first = #source - move.count + 1
            for i = first, #source do target[#target + 1] = source[i] end
            for _ = 1, move.count do source[#source] = nil end
            move.turned = turnUp(state, move.from)
        end
    elseif kind == "back" then
        local card = move.suit * 13 + state.found[move.suit] - 1
        state.found[move.suit] = state.found[move.suit] - 1
        local target = state.piles[move.to]
        target[#target + 1] = card
    end
end

-- A draw, or the waste turned over when the stock is empty; `move` keeps what undoes it.
function draw(state, move)
    local stock, waste = state.stock, state.waste
    move.drawn = move.drawn or {}
    if #stock == 0 then
        for i = #waste, 1, -1 do
            stock[#stock + 1] = waste[i]
            waste[i] = nil
        end
        move.drawn[#move.drawn + 1] = -1
    else
        local drawn = math.min(state.drawCount, #stock)
        for _ = 1, drawn do
            waste[#waste + 1] = stock[#stock]
            stock[#stock] = nil
        end
        move.drawn[#move.drawn + 1] = drawn
    end
end

function undraw(state, move)
    local stock, waste = state.stock, state.waste
    local drawn = move.drawn[#move.drawn]
    move.drawn[#move.drawn] = nil
    if drawn < 0 then
        for i = #stock, 1, -1 do
            waste[#waste + 1] = stock[i]
            stock[i] = nil
        end
    else
        for _ = 1, drawn do
            stock[#stock + 1] = waste[#waste]
            waste[#waste] = nil
        end
    end
end

local function undo(state, move)
    local kind = move.kind
    if kind == "found" then
        if move.turned then state.firstUp[move.from] = state.firstUp[move.from] + 1 end
        local cards = move.from == 0 and state.waste or state.piles[move.from]
        if move.from ~= 0 and #cards == 0 then state.firstUp[move.from] = 1 end
        cards[#cards + 1] = move.card
        state.found[suitOf(move.card)] = rankOf(move.card) - 1
    elseif kind == "pile" then
        local target = state.piles[move.to]
        if move.from == 0 then
            state.waste[#state.waste + 1] = target[#target]
            target[#target] = nil
        else
            local source = state.piles[move.from]
            if move.turned then state.firstUp[move.from] = state.firstUp[move.from] + 1 end
            local wasEmpty = #source == 0
            local first = #target - move.count + 1
            for i = first, #target do source[#source + 1] = target[i] end
            for _ = 1, move.count do target[#target] = nil end
            if wasEmpty then state.firstUp[move.from] = 1 end
        end
    elseif kind == "back" then
        local target = state.piles[move.to]
        target[#target] = nil
        state.found[move.suit] = state.found[move.suit] + 1
    end
    for _ = 1, move.draws or 0 do undraw(state, move) end
end

-- The stock and the waste keep their cards in one order whatever is drawn (the waste bottom
-- to top, then the stock top to bottom), so a waste of k cards is one position of that
-- order. Gives, for each waste size a run of draws reaches, the fewest draws to reach it.
local function talonPositions(state)
    local size, waste = #state.stock + #state.waste, #state.waste
    local draws, steps = { [waste] = 0 }, 0
    local limit = 2 * (math.ceil(size / state.drawCount) + 1)
    while steps < limit do
        steps = steps + 1
        waste = waste == size and 0 or math.min(size, waste + state.drawCount)
        if draws[waste] == nil then draws[waste] = steps end
    end
    return draws
end

local function talonCard(state, position)
    local waste = state.waste
    if position <= #waste then return waste[position] end
    return state.stock[#state.stock - (position - #waste) + 1]
end

-- The moves worth trying from `state`, best first: cards to the foundations, runs that turn
-- up a card or empty a pile, a card of the stock and waste onto a pile (drawn to first),
-- then runs split between piles and foundation cards taken back. A draw is part of the move
-- that plays the card it reaches: drawing alone wins nothing.
local function moves(state)
    local first, later = {}, {}
    local talon = {}
    for position, draws in pairs(talonPositions(state)) do
        if position > 0 then talon[#talon + 1] = { position = position, draws = draws } end
    end
    table.sort(talon, function(a, b) return a.draws < b.draws end)
    for _, spot in ipairs(talon) do
        if fitsFoundation(state, talonCard(state, spot.position)) then
            first[#first + 1] = { kind = "found", from = 0, draws = spot.draws }
        end
    end
    for i = 1, Klondike.PILES do
        local cards = state.piles[i]
        local top = cards[#cards]
        if top and fitsFoundation(state, top) then first[#first + 1] = { kind = "found", from = i } end
    end
    for i = 1, Klondike.PILES do
        local cards, up = state.piles[i], state.firstUp[i]
        for depth = up, #cards do
            local whole = depth == up
            for j = 1, Klondike.PILES do
                -- A king that already heads its pile gains nothing on another empty pile.
                local pointless = whole and up == 1 and #state.piles[j] == 0
                if j ~= i and not pointless and fitsPile(state, cards[depth], j) then
                    local list = whole and first or later
                    list[#list + 1] = { kind = "pile", from = i, count = #cards - depth + 1, to = j }
                end
            end
        end
    end
    for _, spot in ipairs(talon) do
        local card = talonCard(state, spot.position)
        for j = 1, Klondike.PILES do
            if fitsPile(state, card, j) then
                first[#first + 1] = { kind = "pile", from = 0, count = 1, to = j, draws = spot.draws }
            end
        end
    end
    for suit = 0, 3 do
        local rank = state.found[suit]
        if rank > 2 then
            for j = 1, Klondike.PILES do
                if fitsPile(state, suit * 13 + rank - 1, j) then
                    later[#later + 1] = { kind = "back", suit = suit, to = j }
                end
            end
        end
    end
    for _, move in ipairs(later) do first[#first + 1] = move end
    return first
end

-- Plays the safe foundation moves; gives them in order.
local function playSafe(state)
    local played = {}
    local progress = true
    while progress do
        progress = false
        for from = 0, Klondike.PILES do
            local cards = from == 0 and state.waste or state.piles[from]
            local top = cards[#cards]
            if top and fitsFoundation(state, top) and safeToFoundation(state, top) then
                local move = { kind = "found", from = from }
                apply(state, move)
                played[#played + 1] = move
                progress = true
            end
        end
    end
    return played
end

local function won(state)
    return state.found[0] == 13 and state.found[1] == 13 and state.found[2] == 13 and state.found[3] == 13
end

-- Searches for a win of model game `game` (left unchanged), looking at no more than `limit`
-- tables. Gives the moves of a win (a list of { kind = "found" | "pile" | "back", from,
-- count, to, suit, draws: the draws before it }) or nil, and the number of tables seen.
function M.Solve(game, limit)
    local state = compact(game)
    local seen, count = {}, 0
    local path = {}
    local function search()
        local safe = playSafe(state)
        for _, move in ipairs(safe) do path[#path + 1] = move end
        local function back()
            for i = #safe, 1, -1 do
                undo(state, safe[i])
                path[#path] = nil
            end
        end
        if won(state) then return true end
        local k = key(state)
        if seen[k] or count >= limit then
            back()
            return false
        end
        seen[k] = true
        count = count + 1
        for _, move in ipairs(moves(state)) do
            apply(state, move)
            path[#path + 1] = move
            if search() then return true end
            path[#path] = nil
            undo(state, move)
        end
        back()
        return false
    end
    if search() then return path, count end
    return nil, count
end

-- Plays `solution` (from Solve) on model game `game` with its own moves; true when every
-- move was legal and the game is won.
function M.Replay(game, solution)
    local function foundationFor(suit)
        for i = 1, 4 do
            local cards = game.foundations[i]
            if cards[1] and cards[1].suit == suit then return Klondike.Foundation(i) end
        end
        for i = 1, 4 do
            if #game.foundations[i] == 0 then return Klondike.Foundation(i) end
        end
    end
    local function place(index) return index == 0 and Klondike.WASTE or Klondike.Pile(index) end
    for _, move in ipairs(solution) do
        local ok = true
        for _ = 1, move.draws or 0 do ok = ok and game:Draw() end
        if not ok then
            return false
        elseif move.kind == "found" then
            local cards = game:Cards(place(move.from))
            ok = cards[#cards] and game:Move(place(move.from), 1, foundationFor(cards[#cards].suit))
        elseif move.kind == "back" then
            ok = game:Move(foundationFor(move.suit), 1, Klondike.Pile(move.to))
        else
            ok = game:Move(place(move.from), move.count, Klondike.Pile(move.to))
        end
        if not ok then return false end
    end
    return game:IsWon()
end

return M
