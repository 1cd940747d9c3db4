-- The rules of Klondike, without a screen: the table (seven piles, the stock and its waste,
-- four foundations), the legal moves, drawing and recycling, undo, the move counter and the
-- win. Screens and players ask it what is legal and tell it what to do.
--
-- A card is { suit = 0..3, rank = 1..13, up = boolean }; suits follow the seed library's
-- ESuit (0 clubs, 1 diamonds, 2 hearts, 3 spades), so diamonds and hearts are red.
-- A place on the table is { kind = "pile", index = 1..7 }, { kind = "foundation",
-- index = 1..4 }, { kind = "waste" } or { kind = "stock" }.
local M = {}
M.__index = M

M.PILES = 7
M.KING = 13

-- Card names: rank then suit letter ("7H", "TD" for the ten of diamonds, "KS").
M.RANK_LETTERS, M.SUIT_LETTERS = "A23456789TJQK", "CDHS"

function M.CardName(card)
    return M.RANK_LETTERS:sub(card.rank, card.rank) .. M.SUIT_LETTERS:sub(card.suit + 1, card.suit + 1)
end

local function isRed(card) return card.suit == 1 or card.suit == 2 end

function M.Pile(index) return { kind = "pile", index = index } end
function M.Foundation(index) return { kind = "foundation", index = index } end
M.WASTE = { kind = "waste" }
M.STOCK = { kind = "stock" }

-- A new game from `cards` ({ suit, rank } in deal order) drawn `drawCount` (1 or 3) at a
-- time. The first 28 cards fill the piles left to right, pile n taking n cards with its last
-- face up; the other 24 are the stock, the 29th card drawn first.
function M.New(cards, drawCount)
    assert(#cards == 52, "a deal has 52 cards, this one " .. #cards)
    assert(drawCount == 1 or drawCount == 3, "draw one or draw three")
    local game = setmetatable({ piles = {}, foundations = {}, stock = {}, waste = {},
                                drawCount = drawCount, moves = 0, history = {} }, M)
    local dealt = 1
    for pile = 1, M.PILES do
        game.piles[pile] = {}
        for depth = 1, pile do
            local card = cards[dealt]
            game.piles[pile][depth] = { suit = card.suit, rank = card.rank, up = depth == pile }
            dealt = dealt + 1
        end
    end
    for i = 4, 1, -1 do game.foundations[i] = {} end
    for i = 52, dealt, -1 do
        game.stock[#game.stock + 1] = { suit = cards[i].suit, rank = cards[i].rank, up = false }
    end
    return game
end

-- A new game from a deal document of the seed library (GetSeed, RandomSeed).
function M.FromDealDocument(document, drawCount)
    local cards = {}
    for _, card in ipairs(Host.SolitaireSeed.NormalPile.Decode(document):GetCards()) do
        cards[#cards + 1] = { suit = card.Suit, rank = card.Rank }
    end
    return M.New(cards, drawCount)
end

-- The cards of a place, bottom first.
function M:Cards(place)
    if place.kind == "pile" then return self.piles[place.index] end
    if place.kind == "foundation" then return self.foundations[place.index] end
    if place.kind == "waste" then return self.waste end
    return self.stock
end

local function top(cards) return cards[#cards] end

-- Whether the `count` top cards of `from` may go onto `to`; false and the reason if not.
function M:CanMove(from, count, to)
    local source = self:Cards(from)
    if from.kind == "stock" or to.kind == "stock" or to.kind == "waste" then return false, "not a move" end
    if count < 1 or count > #source then return false, "no such cards" end
    if count > 1 and from.kind ~= "pile" then return false, "only a pile moves several cards" end
    -- A foundation card may go back to a pile, never to another foundation: that would only
    -- shuffle aces and count as a move.
    if from.kind == "foundation" and to.kind == "foundation" then return false, "not between foundations" end
    local first = source[#source - count + 1]
    if not first.up then return false, "a face-down card" end
    if to.kind == "foundation" and count > 1 then return false, "one card at a time onto a foundation" end
    return self:Takes(to, first)
end

-- Whether `card` may go onto the top of place `to` (a foundation or a pile); false and the
-- reason if not.
function M:Takes(to, card)
    local under = top(self:Cards(to))
    if to.kind == "foundation" then
        if under == nil then return card.rank == 1, "only an ace starts a foundation" end
        return under.suit == card.suit and under.rank + 1 == card.rank, "foundations build up by suit"
    end
    if under == nil then return card.rank == M.KING, "only a king goes to an empty pile" end
    return isRed(under) ~= isRed(card) and under.rank == card.rank + 1,
        "piles build down in alternating colours"
end

-- A copy of everything a move changes, for undo.
local function snapshot(game)
    local function copy(cards)
        local out = {}
        for i, card in ipairs(cards) do out[i] = { suit = card.suit, rank = card.rank, up = card.up } end
        return out
    end
    local saved = { stock = copy(game.stock), waste = copy(game.waste), moves = game.moves,
                    piles = {}, foundations = {} }
    for i = 1, M.PILES do saved.piles[i] = copy(game.piles[i]) end
    for i = 1, 4 do saved.foundations[i] = copy(game.foundations[i]) end
    return saved
end

local function remember(game)
    game.history[#game.history + 1] = snapshot(game)
    game.moves = game.moves + 1
end

-- Moves the `count` top cards of `from` onto `to` and turns up the card they uncover.
-- Returns true, or false and the reason with the table unchanged.
function M:Move(from, count, to)
    local legal, reason = self:CanMove(from, count, to)
    if not legal then return false, reason end
    remember(self)
    local source, target = self:Cards(from), self:Cards(to)
    for i = #source - count + 1, #source do target[#target + 1] = source[i] end
    for _ = 1, count do source[#source] = nil end
    if from.kind == "pile" and #source > 0 then source[#source].up = true end
    return true
end

-- Draws from the stock onto the waste, or turns the waste over into the stock when the stock
-- is empty. False when both are empty.
function M:Draw()
    if #self.stock == 0 and #self.waste == 0 then return false end
    remember(self)
    if #self.stock == 0 then
        for i = #self.waste, 1, -1 do
            local card = self.waste[i]
            card.up = false
            self.stock[#self.stock + 1] = card
            self.waste[i] = nil
        end
        return true
    end
    for _ = 1, math.min(self.drawCount, #self.stock) do
        local card = table.remove(self.stock)
        card.up = true
        self.waste[#self.waste + 1] = card
    end
    return true
end

-- Takes back the last move or draw (the counter too). False when there is none.
function M:Undo()
    local saved = table.remove(self.history)
    if not saved then return false end
    self.piles, self.foundations, self.stock, self.waste = saved.piles, saved.foundations, saved.stock, saved.waste
    self.moves = saved.moves
    return true
end

-- Where a click on the `count` top cards of `from` sends them: a foundation first (never
-- from a foundation), then a pile with cards, then an empty pile; nil when there is no
-- legal place.
function M:BestPlace(from, count)
    local places = {}
    for i = 1, 4 do places[#places + 1] = M.Foundation(i) end
    for i = 1, M.PILES do
        if #self.piles[i] > 0 then places[#places + 1] = M.Pile(i) end
    end
    for i = 1, M.PILES do
        if #self.piles[i] == 0 then places[#places + 1] = M.Pile(i) end
    end
    for _, place in ipairs(places) do
        local same = place.kind == from.kind and place.index == from.index
        if not same and self:CanMove(from, count, place) then return place end
    end
    return nil
end

-- The click move: the cards go to their best place. Returns the place, or nil.
function M:ClickMove(from, count)
    local place = self:BestPlace(from, count)
    if place then self:Move(from, count, place) end
    return place
end

-- The cards drawing can bring to the top of the waste, the waste's own top card first. The
-- waste (bottom to top) and then the stock (top to bottom) keep one order whatever is drawn,
-- so a waste of k cards shows the k-th card of that order; draws reach the sizes they reach.
function M:TalonCards()
    local order = {}
    for i = 1, #self.waste do order[#order + 1] = self.waste[i] end
    for i = #self.stock, 1, -1 do order[#order + 1] = self.stock[i] end
    local size, shown = #order, #self.waste
    local cards, reached = {}, {}
    for _ = 0, 2 * (math.ceil(size / self.drawCount) + 1) do
        if shown > 0 and not reached[shown] then
            reached[shown] = true
            cards[#cards + 1] = order[shown]
        end
        shown = shown == size and 0 or math.min(size, shown + self.drawCount)
    end
    return cards
end

-- Whether a move can still change anything: a card to a foundation, a stock or waste card
-- (drawn to if need be) onto a pile, a pile's run that turns up a card, empties its pile or
-- frees the card under it for a foundation. Moves that only shuffle face-up cards between
-- piles, a king from the bottom of one pile to another empty one and a foundation's card
-- taken back do not count: they leave the game where it was.
function M:HasMoveLeft()
    local targets = {}
    for i = 1, 4 do targets[#targets + 1] = M.Foundation(i) end
    for i = 1, M.PILES do targets[#targets + 1] = M.Pile(i) end
    for _, card in ipairs(self:TalonCards()) do
        for _, to in ipairs(targets) do
            if self:Takes(to, card) then return true end
        end
    end
    for i = 1, M.PILES do
        local cards, from = self.piles[i], M.Pile(i)
        for depth = #cards, 1, -1 do
            if not cards[depth].up then break end
            local under = cards[depth - 1]
            local frees = under == nil or not under.up
            if not frees then
                for f = 1, 4 do frees = frees or self:Takes(M.Foundation(f), under) end
            end
            for _, to in ipairs(targets) do
                local gains = to.kind == "foundation" or (frees and not (under == nil and #self:Cards(to) == 0))
                local elsewhere = not (to.kind == "pile" and to.index == i)
                if gains and elsewhere and self:CanMove(from, #cards - depth + 1, to) then return true end
            end
        end
    end
    return false
end

-- True when nothing is left to turn up or draw: the game can finish by itself.
function M:CanAutoFinish()
    if #self.stock > 0 or #self.waste > 0 then return false end
    for i = 1, M.PILES do
        for _, card in ipairs(self.piles[i]) do
            if not card.up then return false end
        end
    end
    return true
end

-- Plays every remaining card to the foundations, one move each; returns the number of moves.
function M:AutoFinish()
    local played = 0
    local progress = self:CanAutoFinish()
    while progress do
        progress = false
        for i = 1, M.PILES do
            local pile = M.Pile(i)
            local place = #self.piles[i] > 0 and self:BestPlace(pile, 1)
            if place and place.kind == "foundation" then
                self:Move(pile, 1, place)
                played, progress = played + 1, true
            end
        end
    end
    return played
end

function M:IsWon()
    for i = 1, 4 do
        if #self.foundations[i] < M.KING then return false end
    end
    return true
end

-- The cards on the foundations, e.g. "13,13,13,13".
function M:FoundationCounts()
    local counts = {}
    for i = 1, 4 do counts[i] = #self.foundations[i] end
    return table.concat(counts, ",")
end

return M
