-- The game's own rule tests, run by the demo in its test mode (`zefhost run BUILD --strict
-- -- --rules-test`): each case lays out a table, plays one step and compares the table after.
-- Cards are written rank then suit ("7H", "TD" for ten, "KS"); a "_" before one is face down.
local Klondike = require 'klondike.model'
local Autoplay = require 'klondike.autoplay'
local Log = Host.Zef.Log

local M = {}

local function card(text)
    local down = text:sub(1, 1) == "_"
    if down then text = text:sub(2) end
    return { rank = Klondike.RANK_LETTERS:find(text:sub(1, 1), 1, true),
             suit = Klondike.SUIT_LETTERS:find(text:sub(2, 2), 1, true) - 1, up = not down }
end

local function cardText(c)
    return (c.up and "" or "_") .. Klondike.CardName(c)
end

local function cards(list)
    local out = {}
    for i, text in ipairs(list or {}) do out[i] = card(text) end
    return out
end

-- A game laid out as `layout` says: piles = { [n] = {...} }, foundations = { [n] = {...} },
-- stock (its last card drawn first), waste, draw (1 or 3).
local function lay(layout)
    local deck = {}
    for suit = 0, 3 do
        for rank = 1, 13 do deck[#deck + 1] = { suit = suit, rank = rank } end
    end
    local game = Klondike.New(deck, layout.draw or 1)
    for i = 1, Klondike.PILES do game.piles[i] = cards(layout.piles and layout.piles[i]) end
    for i = 1, 4 do game.foundations[i] = cards(layout.foundations and layout.foundations[i]) end
    game.stock, game.waste = cards(layout.stock), cards(layout.waste)
    return game
end

-- The table as text: "p1:8C,7H p2: ... f1: ... s: ... w: ...", empty places left out.
local function describe(game)
    local parts = {}
    local function add(name, list)
        if #list == 0 then return end
        local texts = {}
        for i, c in ipairs(list) do texts[i] = cardText(c) end
        parts[#parts + 1] = name .. ":" .. table.concat(texts, ",")
    end
    for i = 1, Klondike.PILES do add("p" .. i, game.piles[i]) end
    for i = 1, 4 do add("f" .. i, game.foundations[i]) end
    add("s", game.stock)
    add("w", game.waste)
    return table.concat(parts, " ")
end

local P, F, W = Klondike.Pile, Klondike.Foundation, Klondike.WASTE

-- { name, layout, step(game) -> result, expected result, expected table (nil: unchanged) }
local cases = {
    { "a red seven onto a black eight", { piles = { { "8C" } }, waste = { "7H" } },
      function(g) return g:Move(W, 1, P(1)) end, true, "p1:8C,7H" },
    { "a black seven onto a black eight is refused", { piles = { { "8C" } }, waste = { "7S" } },
      function(g) return g:Move(W, 1, P(1)) end, false },
    { "a red six onto a black eight is refused", { piles = { { "8C" } }, waste = { "6D" } },
      function(g) return g:Move(W, 1, P(1)) end, false },
    { "a run moves onto a pile", { piles = { { "_2S", "9D", "8S" }, { "TC" } } },
      function(g) return g:Move(P(1), 2, P(2)) end, true, "p1:2S p2:TC,9D,8S" },
    { "a face-down card does not move", { piles = { { "_9D", "8S" }, { "TC" } } },
      function(g) return g:Move(P(1), 2, P(2)) end, false },
    { "a king goes to an empty pile", { piles = { { "_3C", "KH" } } },
      function(g) return g:Move(P(1), 1, P(2)) end, true, "p1:3C p2:KH" },
    { "a queen does not go to an empty pile", { piles = { { "QH" } } },
      function(g) return g:Move(P(1), 1, P(2)) end, false },
    { "an ace starts a foundation", { waste = { "AD" } },
      function(g) return g:Move(W, 1, F(1)) end, true, "f1:AD" },
    { "a two does not start a foundation", { waste = { "2D" } },
      function(g) return g:Move(W, 1, F(1)) end, false },
    { "a two of the suit goes onto its ace", { piles = { { "2D" } }, foundations = { { "AD" } } },
      function(g) return g:Move(P(1), 1, F(1)) end, true, "f1:AD,2D" },
    { "a two of another suit does not", { piles = { { "2H" } }, foundations = { { "AD" } } },
      function(g) return g:Move(P(1), 1, F(1)) end, false },
    { "two cards at once onto a foundation are refused", { piles = { { "2D", "AS" } } },
      function(g) return g:Move(P(1), 2, F(1)) end, false },
    { "nothing goes onto the waste", { piles = { { "2D" } }, waste = { "3S" } },
      function(g) return g:Move(P(1), 1, W) end, false },
    { "draw one turns up the top stock card", { stock = { "_5C", "_6C" } },
      function(g) return g:Draw() end, true, "s:_5C w:6C" },
    { "draw three turns up three", { stock = { "_AC", "_2C", "_3C", "_4C", "_5C" }, draw = 3 },
      function(g) return g:Draw() end, true, "s:_AC,_2C w:5C,4C,3C" },
    { "draw three takes what is left", { stock = { "_AC", "_2C" }, waste = { "5C", "4C", "3C" }, draw = 3 },
      function(g) return g:Draw() end, true, "w:5C,4C,3C,2C,AC" },
    { "an empty stock takes the waste back in order", { waste = { "5C", "4C", "3C", "2C", "AC" }, draw = 3 },
      function(g) g:Draw(); return g:Draw() end, true, "s:_AC,_2C w:5C,4C,3C" },
    { "nothing to draw", {}, function(g) return g:Draw() end, false },
    { "a click sends an ace to a foundation before a pile", { piles = { { "AH" }, { "2S" } } },
      function(g) return g:ClickMove(P(1), 1) ~= nil end, true, "p2:2S f1:AH" },
    { "a click sends a card onto a pile before an empty one", { piles = { { "QH" }, {}, { "KC" } } },
      function(g) return g:ClickMove(P(1), 1) ~= nil end, true, "p3:KC,QH" },
    { "a click with no legal place changes nothing", { piles = { { "QH" }, { "KH" } } },
      function(g) return g:ClickMove(P(1), 1) ~= nil end, false },
    { "undo takes back a move and the card it turned up", { piles = { { "_2S", "9D" }, { "TC" } } },
      function(g) g:Move(P(1), 1, P(2)); return g:Undo() end, true, "p1:_2S,9D p2:TC" },
    { "undo takes back a recycle", { waste = { "5C", "4C" } },
      function(g) g:Draw(); return g:Undo() end, true, "w:5C,4C" },
    { "nothing to undo", { piles = { { "KC" } } }, function(g) return g:Undo() end, false },
    { "all face up: the game finishes itself", { piles = { { "2C" }, { "AC" } }, foundations = { {}, {}, {}, {} } },
      function(g) return g:AutoFinish() end, 2, "f1:AC,2C" },
    { "a face-down card stops the finish", { piles = { { "_2C" }, { "AC" } } },
      function(g) return g:AutoFinish() end, 0 },
    { "a card in the stock stops the finish", { piles = { { "AC" } }, stock = { "2C" } },
      function(g) return g:AutoFinish() end, 0 },
}

local function runCases(check)
    for _, case in ipairs(cases) do
        local name, layout, step, result, after = unpack(case)
        local game = lay(layout)
        local before = describe(game)
        local got = step(game)
        check(got == result, name .. ": returned " .. tostring(got))
        local now = describe(game)
        check(now == (after or before), name .. ": table " .. now)
    end
end

-- Moves count: one per move or draw, and undo takes one back.
local function runCounter(check)
    local game = lay({ piles = { { "8C" } }, waste = { "7H" }, stock = { "AS" } })
    game:Move(W, 1, P(1))
    game:Draw()
    check(game.moves == 2, "two moves counted: " .. game.moves)
    game:Undo()
    check(game.moves == 1, "undo takes one back: " .. game.moves)
    game:Move(P(1), 1, P(2))
    check(game.moves == 1, "a refused move is not counted: " .. game.moves)
end

-- A numbered deal of the seed library, dealt and played to the win.
local function runDeal(check, number, drawCount)
    local game = Klondike.FromDealDocument(Host.SolitaireSeed.SeedSystem.RandomSeed(number), drawCount)
    local dealt = 0
    for i = 1, Klondike.PILES do
        check(#game.piles[i] == i and game.piles[i][i].up and (i == 1 or not game.piles[i][i - 1].up),
              "pile " .. i .. " dealt with its last card face up")
        dealt = dealt + #game.piles[i]
    end
    check(dealt == 28 and #game.stock == 24, "28 cards in the piles, 24 in the stock")
    local won = Autoplay.Play(game)
    check(won and game:FoundationCounts() == "13,13,13,13",
          "deal " .. number .. " played to the win: " .. game:FoundationCounts())
    return game.moves
end

-- A check function and the tally it keeps ({ checks, failures }).
local function checker(tag)
    local tally = { checks = 0, failures = 0 }
    return function(condition, what)
        tally.checks = tally.checks + 1
        if not condition then
            tally.failures = tally.failures + 1
            Log.E("[{0}] check failed: {1}", tag, what)
        end
    end, tally
end

-- Runs every rule test; returns the number of failed checks.
function M.Run(winnableDeal)
    local check, tally = checker("Rules")
    runCases(check)
    runCounter(check)
    local moves = runDeal(check, winnableDeal, 1)
    Log.I("[Rules] deal {0} won in {1} moves", winnableDeal, moves)
    Log.I("[Rules] {0} checks, {1} failed", tally.checks, tally.failures)
    return tally.failures
end

-- The input script of the play-through (tests/demo/table.input.json) as text, written from
-- the demo player's game of `deal`: moves to a foundation and draws are clicks, the others
-- drags; before them a drag the rules refuse, then the first move and an undo.
function M.TableInput(deal)
    local game = Klondike.FromDealDocument(Host.SolitaireSeed.SeedSystem.RandomSeed(deal), 1)
    local function target(place)
        if place.kind == "stock" then return "Stock" end
        if place.kind == "waste" then return "Waste" end
        return (place.kind == "pile" and "P" or "F") .. place.index
    end
    local lines = {}
    local function add(frame, kind, name)
        lines[#lines + 1] = string.format('  { "frame": %d, "kind": "%s", "target": "Canvas/Table/%s" }',
                                          frame, kind, name)
    end
    local function drag(frame, from, to)
        add(frame, "down", target(from))
        add(frame, "move", target(to))
        add(frame, "up", target(to))
    end
    local refused
    for i = 1, Klondike.PILES do
        for j = 1, Klondike.PILES do
            if not refused and i ~= j and not game:CanMove(P(i), 1, P(j)) then refused = { P(i), P(j) } end
        end
    end
    drag(3, refused[1], refused[2])
    local frame = 9
    Autoplay.Play(game, function(move)
        if frame == 9 then
            drag(5, move.from, move.to)
            add(7, "click", "Undo")
        end
        if move.from.kind == "stock" or move.to.kind == "foundation" then
            add(frame, "click", target(move.from))
        else
            drag(frame, move.from, move.to)
        end
        frame = frame + 2
    end)
    return "[\n" .. table.concat(lines, ",\n") .. "\n]\n"
end

-- The screens in turn (klondike.flow), driven by tests/demo/flow.input.json: once the loading
-- screen has made way for the start screen (ready by frame 50, each change of screen fading
-- for 24 frames), draw one chosen in frame 50, the back key in frame 80, draw three chosen in
-- frame 110. Returns the flow (the back key goes to it) and a function for every frame as
-- StartTable's.
function M.StartFlow()
    local check, tally = checker("Flow")
    local flow = require('klondike.flow').Open()
    local checkpoints = {
        [76] = function()
            check(flow.table ~= nil and flow.table.game.drawCount == 1, "draw one chosen: the table is open")
            check(not flow.start.activeSelf, "the start screen is hidden")
        end,
        [106] = function()
            check(flow.table == nil and flow.start.activeSelf, "the back key returned to the start screen")
        end,
        [136] = function()
            check(flow.table ~= nil and flow.table.game.drawCount == 3, "draw three chosen: the table is open")
            check(flow.games == 2, "two deals played: " .. flow.games)
        end,
    }
    return flow, function(frame)
        if checkpoints[frame] then checkpoints[frame]() end
        if frame < 136 then return nil end
        Log.I("[Flow] {0} checks, {1} failed", tally.checks, tally.failures)
        return tally.failures
    end
end

-- The play-through on the table screen (klondike.table), driven by the input script
-- tests/demo/table.input.json: a drag the rules refuse in frame 3, a move in frame 5 and
-- its undo in frame 7, then the demo player's game of `deal` (draw one) as clicks and drags.
-- Returns the table and a function for every frame that gives the number of failed checks
-- once the game is won or the frame limit passed, and nil before.
function M.StartTable(deal, frameLimit)
    local Seed = Host.SolitaireSeed.SeedSystem
    local check, tally = checker("Table")
    local document = Seed.RandomSeed(deal)
    local played = Klondike.FromDealDocument(document, 1)
    Autoplay.Play(played)
    local game = Klondike.FromDealDocument(document, 1)
    local dealt = describe(game)
    local ended = {}
    Seed.PlaySeed(tostring(deal))
    local view = require('klondike.table').Open(game, function()
        Seed.OnGameEnd("win", game.moves, 0)
        ended[#ended + 1] = game.moves
    end)
    local checkpoints = {
        [4] = function()
            check(view.refused == 1 and describe(game) == dealt and game.moves == 0, "the refused drag changed nothing")
        end,
        [6] = function() check(describe(game) ~= dealt and game.moves == 1, "the drag moved cards") end,
        [8] = function()
            check(describe(game) == dealt and game.moves == 0, "undo restored the dealt table")
            local top = game.piles[7][7]
            check(view.faces.P7.text == Klondike.CardName(top) and view.faces.Stock.text == "##"
                  and view.faces.Waste.text == "", "the labels name the top cards: " .. view.faces.P7.text)
            check(view.movesNumber.text == "0", "the counter back at 0: " .. view.movesNumber.text)
        end,
    }
    return view, function(frame)
        if checkpoints[frame] then checkpoints[frame]() end
        if not view.ended and frame < frameLimit then return nil end
        check(view.ended and game:IsWon(), "the game was won on the table")
        check(game:FoundationCounts() == "13,13,13,13", "foundations " .. game:FoundationCounts())
        check(game.moves == played.moves, "moves " .. game.moves .. ", the player's " .. played.moves)
        check(#ended == 1 and ended[1] == game.moves, "the game ended once, with its moves")
        check(view.refused == 1, "one move refused: " .. view.refused)
        check(view.movesNumber.text == tostring(game.moves), "the counter shows " .. view.movesNumber.text)
        check(#view.movesNumber.TextObject == #tostring(game.moves), "one digit glyph per digit")
        check(view.seconds > 1 and view.timerNumber.text == tostring(math.floor(view.seconds)),
              "the timer shows " .. view.timerNumber.text .. " of " .. view.seconds .. " s")
        Log.I("[Table] {0} checks, {1} failed", tally.checks, tally.failures)
        return tally.failures
    end
end

return M
