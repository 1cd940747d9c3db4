-- The game's own rule tests, run by the demo in its test mode (`zefhost run BUILD --strict
-- -- --rules-test`): each case lays out a table, plays one step and compares the table after.
-- Cards are written rank then suit ("7H", "TD" for ten, "KS"); a "_" before one is face down.
local Klondike = require 'klondike.model'
local Deals = require 'klondike.deals'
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
    { "an ace does not move to an empty foundation", { foundations = { { "AC" } } },
      function(g) return g:Move(F(1), 1, F(2)) end, false },
    { "a foundation's top card does not move onto another foundation",
      { foundations = { { "AC", "2C" }, { "AD" } } },
      function(g) return g:Move(F(1), 1, F(2)) end, false },
    { "a foundation card goes back onto a pile", { piles = { { "3H" } }, foundations = { { "AC", "2C" } } },
      function(g) return g:Move(F(1), 1, P(1)) end, true, "p1:3H,2C f1:AC" },
    { "a click on a foundation ace sends it to a pile, not another foundation",
      { piles = { {}, {}, {}, {}, {}, {}, { "_5S", "2H" } }, foundations = { { "AC" } } },
      function(g) return g:ClickMove(F(1), 1) ~= nil end, true, "p7:_5S,2H,AC" },
    { "a click on a foundation ace with no pile for it changes nothing",
      { piles = { { "KH" } }, foundations = { { "AC" } } },
      function(g) return g:ClickMove(F(1), 1) ~= nil end, false },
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
    { "no move left: nothing fits and the stock brings nothing",
      { piles = { { "_2S", "9D" }, { "_3S", "9H" } }, stock = { "_5C", "_6C" } },
      function(g) return g:HasMoveLeft() end, false },
    { "a move is left while a card deep in the stock fits", { piles = { { "_2S", "9D" } }, stock = { "_AH", "_5C" } },
      function(g) return g:HasMoveLeft() end, true },
    { "draw three never shows the stock's other card",
      { piles = { { "_2S", "9D" } }, stock = { "_5C", "_AH" }, draw = 3 },
      function(g) return g:HasMoveLeft() end, false },
    { "draw one shows it", { piles = { { "_2S", "9D" } }, stock = { "_5C", "_AH" } },
      function(g) return g:HasMoveLeft() end, true },
    { "moving face-up cards between piles is no move left", { piles = { { "_2S", "6S", "5H" }, { "6C" } } },
      function(g) return g:HasMoveLeft() end, false },
    { "a king from a pile's bottom to an empty pile is no move left", { piles = { { "KH" } } },
      function(g) return g:HasMoveLeft() end, false },
    { "a run that empties its pile is a move left", { piles = { { "5H" }, { "6C" } } },
      function(g) return g:HasMoveLeft() end, true },
    { "a run that frees a card for a foundation is a move left",
      { piles = { { "_2S", "2C", "5H" }, { "6C" } }, foundations = { { "AC" } } },
      function(g) return g:HasMoveLeft() end, true },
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
        check(result ~= false or game.moves == 0, name .. ": a refused step counted " .. game.moves .. " moves")
    end
end

-- Presses on the table screen over a laid-out table: the cards a press takes, where they
-- drop, a refused drop putting them back, and a click.
-- { name, layout, pressed card, drop place (false: a click), expected table (nil: unchanged) }
local pressCases = {
    { "a press inside a run takes the card and those above it", { piles = { { "_2S", "9D", "8S", "7H" }, { "9H" } } },
      "8S", P(2), "p1:_2S,9D p2:9H,8S,7H" },
    { "a press on a top card takes it alone", { piles = { { "_2S", "9D", "8S", "7H" }, { "8C" } } },
      "7H", P(2), "p1:_2S,9D,8S p2:8C,7H" },
    { "a press on a face-down card takes nothing", { piles = { { "_2S", "9D" }, { "KH" } } }, "2S", P(3) },
    { "a refused drop puts the cards back", { piles = { { "9D", "8S" }, { "9H" } } }, "9D", P(2) },
    { "a click sends the card and those above it to their best place", { piles = { { "_2S", "9D", "8S" }, { "TC" } } },
      "9D", false, "p1:2S p2:TC,9D,8S" },
    { "a foundation ace dragged to an empty foundation goes back", { foundations = { { "AC" } } }, "AC", F(2) },
    { "a click on a foundation ace sends it to the pile that takes it",
      { piles = { { "2H" } }, foundations = { { "AC" } }, stock = { "_5S" } }, "AC", false, "p1:2H,AC s:_5S" },
    { "a click on a waste card sends the top card", { waste = { "5C", "AH" }, draw = 3 }, "5C", false, "f1:AH w:5C" },
}

local function runPresses(check)
    local Table = require 'klondike.table'
    for _, case in ipairs(pressCases) do
        local name, layout, pressed, drop, after = unpack(case)
        local game = lay(layout)
        local before = describe(game)
        local view = Table.Open(game, function() end)
        local element = view.cards[pressed]
        view:Press(element)
        if drop then view:BeginDrag() end
        view.hover = drop or nil
        view:Release()
        if not drop then view:ClickCard(element) end
        check(describe(game) == (after or before), name .. ": table " .. describe(game))
        check(element.object.parent == view.slots[Table.SlotName(element.place)],
              name .. ": the card lies on its place")
        view:Close()
    end
end

-- A table with no move left says so (its New deal and Undo shown) and stops its timer;
-- undo brings the move back.
local function runStuck(check)
    local Table = require 'klondike.table'
    local game = lay({ piles = { { "_4S", "9D" }, { "TC" } }, stock = { "_5C" } })
    local newDeals = 0
    local view = Table.Open(game, function() end, { onNewDeal = function() newDeals = newDeals + 1 end })
    check(not view.stuck and not view.stuckPanel.activeSelf, "a move is left: nothing said")
    view:Press(view.cards["9D"])
    view:Release()
    view:ClickCard(view.cards["9D"])
    view:Tick(2)
    check(view.stuck and view.stuckPanel.activeSelf and view.seconds == 0, "no move left: said, the timer stopped")
    check(view.stuckPanel:FindChild("NewDeal").activeSelf, "a new deal offered")
    view:Undo()
    view:Tick(2)
    check(not view.stuck and not view.stuckPanel.activeSelf and view.seconds == 2, "undo: playing again")
    view:Close()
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

-- Checks the table `view` as laid out for the current screen: every control, every slot
-- and a pile holding its longest run inside the screen, no two of them overlapping, the cards
-- as large as the screen allows.
local function checkLayout(check, view)
    local Engine = Host.Engine
    local width, height = Engine.Screen.width, Engine.Screen.height
    local boxes = {}
    local function box(name, object, below, overlay)
        -- Every element lies straight on the full-screen table: its place is from the centre.
        local rect = object.rectTransform
        local x, y = width / 2 + rect.anchoredPosition.x, height / 2 + rect.anchoredPosition.y
        local w, h = rect.sizeDelta.x / 2, rect.sizeDelta.y / 2
        local b = { name = name, left = x - w, bottom = y - h - (below or 0), right = x + w, top = y + h }
        check(b.left >= 0 and b.bottom >= 0 and b.right <= width and b.top <= height,
              string.format("%s inside the %dx%d screen: %d,%d to %d,%d", name, width, height,
                            b.left, b.bottom, b.right, b.top))
        if not overlay then boxes[#boxes + 1] = b end
    end
    for _, name in ipairs({ "Stock", "Waste", "F1", "F2", "F3", "F4" }) do box(name, view.slots[name]) end
    for i = 1, Klondike.PILES do
        box("P" .. i .. " with its longest run", view.slots["P" .. i], 6 * view.fanDown + 12 * view.fanUp)
    end
    for _, name in ipairs({ "MovesText", "TimerText", "Undo", "Replay", "DealName" }) do
        box(name, view.screen:FindChild(name))
    end
    box("the no-moves panel (over the cards)", view.stuckPanel, 0, true)
    for i = 1, #boxes do
        for j = i + 1, #boxes do
            local a, b = boxes[i], boxes[j]
            check(a.right <= b.left or b.right <= a.left or a.top <= b.bottom or b.top <= a.bottom,
                  a.name .. " and " .. b.name .. " do not overlap")
        end
    end
    -- A waste card fanned under the next shows its corner whole ("10♥", the widest).
    local corner = view.cards["TH"].corner
    local cornerRect = corner.rectTransform
    local cornerEnd = view.cardWidth / 2 + cornerRect.anchoredPosition.x - cornerRect.sizeDelta.x / 2
                      + 3 * corner.fontSize / 2
    check(cornerEnd <= view.wasteFan, string.format("a fanned waste card shows its rank and suit: %d of %d px",
                                                    cornerEnd, view.wasteFan))
    -- The cards fill the room the controls leave (the column beside them in landscape, the
    -- rows above and below them in portrait) across or down.
    local landscape = width > height
    local across = (boxes[13].right - boxes[7].left) / (landscape and width - 220 or width)
    local down = (boxes[1].top - boxes[13].bottom) / (landscape and height or height - 206)
    check(across >= 0.85 or down >= 0.85,
          string.format("cards as large as the screen allows: %d wide, %.2f across, %.2f down",
                        view.cardWidth, across, down))
    Log.I("[Layout] {0}x{1}: cards {2}x{3}", width, height, view.cardWidth, view.cardHeight)
end

-- The layout test (`--screen WxH -- --layout-test --deal ID`): the chosen deal on the table
-- once the flow has opened it (frame 50), checked for the screen given; then the screen
-- turned (its width and height swapped), and the table, laid out again through
-- Application:onSizeChange, checked in frame 52. Returns the flow and a function for every
-- frame as StartTable's.
function M.StartLayout(chosen)
    assert(chosen, "the layout test plays the deal given by -- --deal ID")
    local Engine = Host.Engine
    local check, tally = checker("Layout")
    local flow = require('klondike.flow').Open(chosen)
    return flow, function(frame)
        if frame == 50 then
            check(flow.table ~= nil, "the table is open")
            checkLayout(check, flow.table)
            Engine.Screen.SetResolution(Engine.Screen.height, Engine.Screen.width, false)
        end
        if frame < 52 then return nil end
        checkLayout(check, flow.table)
        Log.I("[Layout] {0} checks, {1} failed", tally.checks, tally.failures)
        return tally.failures
    end
end

-- Runs every rule test; returns the number of failed checks.
function M.Run(winnableDeal)
    local check, tally = checker("Rules")
    runCases(check)
    runPresses(check)
    runStuck(check)
    runCounter(check)
    local moves = runDeal(check, winnableDeal, 1)
    Log.I("[Rules] deal {0} won in {1} moves", winnableDeal, moves)
    Log.I("[Rules] {0} checks, {1} failed", tally.checks, tally.failures)
    return tally.failures
end

-- Every configured deal, drawn one or three at a time as configured, solved within
-- `limit` tables and the win replayed through the rules; returns the number of deals
-- not proven winnable.
function M.RunSolver(limit)
    local Solver = require 'klondike.solver'
    local check, tally = checker("Solver")
    for _, configured in ipairs(Deals.Configured()) do
        local deal = Deals.ById(configured.seed_id)
        local drawCount = deal.drawCount
        local function dealt() return Klondike.FromDealDocument(deal.document, drawCount) end
        local started = os.clock()
        local solution, tables = Solver.Solve(dealt(), limit)
        local proven = solution ~= nil and Solver.Replay(dealt(), solution)
        check(proven, string.format("deal %s (draw %d) not proven winnable in %d tables",
                                    deal.seedId, drawCount, tables))
        Log.I("[Solver] {0} draw {1}: {2} in {3} moves, {4} tables, {5} s", deal.seedId, drawCount,
              proven and "won" or "not proven", solution and #solution or 0, tables,
              string.format("%.2f", os.clock() - started))
    end
    Log.I("[Solver] {0} deals, {1} not proven", tally.checks, tally.failures)
    return tally.failures
end

-- The play-through's frames, counted from TABLE_START_FRAME, where the table opens (the
-- start screen is ready by then: the loading screen and its fade are over): a drag the rules
-- refuse in frame 3; the first move of the player's game dragged over three frames (press,
-- move, release) from frame 5; Undo clicked in frame 9; then the player's game, one action
-- every second frame from frame 11. The win screen (after its fade) is checked in frame
-- WIN_SCREEN_FRAME, its button clicked in the next frame, and the checks of the end run in
-- frame TABLE_END_FRAME (after the fade back to the start screen), the run's last.
M.TABLE_START_FRAME = 50
M.WIN_SCREEN_FRAME, M.TABLE_END_FRAME = 490, 520
local FIRST_ACTION_FRAME = 11

-- The demo player's game of configured deal `seedId` (draw one) as a list of moves ({ from,
-- count, to }; a draw has only `from`, the stock).
local function playerMoves(seedId)
    local moves = {}
    local game = Klondike.FromDealDocument(Deals.ById(seedId).document, 1)
    Autoplay.Play(game, function(move) moves[#moves + 1] = move end)
    return moves
end

local function samePlace(a, b)
    return a and b and a.kind == b.kind and a.index == b.index
end

-- The input script of the play-through (tests/demo/table.input.json) as text, written from
-- the demo player's game of configured deal `seedId` on a table of the default screen size: presses land on
-- the card they take (the strip of it left uncovered), drops on the slot of the place. A draw
-- is a click on the stock and a waste card a click when its best place is where the player
-- put it; the other moves are drags (a pile's top card to a foundation, a pile's face-up run
-- from its first card onto another pile).
function M.TableInput(seedId)
    local game = Klondike.FromDealDocument(Deals.ById(seedId).document, 1)
    local Table = require 'klondike.table'
    local view = Table.Open(game, function() end)
    local lines = {}
    local function add(frame, kind, where)
        local aim = type(where) == "string" and string.format('"target": "Canvas/%s"', where)
                    or string.format('"position": [%d, %d]', where[1], where[2])
        lines[#lines + 1] = string.format('  { "frame": %d, "kind": "%s", %s }', M.TABLE_START_FRAME + frame, kind, aim)
    end
    local function pressPoint(place, count)
        return view:PressPoint(place, #game:Cards(place) - count + 1)
    end
    local function drag(frames, from, count, to)
        add(frames[1], "down", pressPoint(from, count))
        add(frames[2], "move", "Table/" .. Table.SlotName(to))
        add(frames[3], "up", "Table/" .. Table.SlotName(to))
    end
    local refused
    for i = 1, Klondike.PILES do
        for j = 1, Klondike.PILES do
            if not refused and i ~= j and not game:CanMove(P(i), 1, P(j)) then refused = { P(i), P(j) } end
        end
    end
    drag({ 3, 3, 3 }, refused[1], 1, refused[2])
    local moves = playerMoves(seedId)
    local first = moves[1]
    assert(first.to, "the player's first move is a move, not a draw")
    drag({ 5, 6, 7 }, first.from, first.count, first.to)
    add(9, "click", "Table/Undo")
    local frame = FIRST_ACTION_FRAME
    for _, move in ipairs(moves) do
        if move.from.kind == "stock" then
            add(frame, "click", "Table/Stock")
            game:Draw()
        else
            if move.from.kind == "waste" and samePlace(game:BestPlace(move.from, 1), move.to) then
                add(frame, "click", pressPoint(move.from, 1))
            else
                drag({ frame, frame, frame }, move.from, move.count, move.to)
            end
            assert(game:Move(move.from, move.count, move.to))
        end
        frame = frame + 2
    end
    assert(frame < M.WIN_SCREEN_FRAME, "the game fits before the win screen is checked")
    add(M.WIN_SCREEN_FRAME + 1, "click", "Win/Again")
    view:Close()
    return "[\n" .. table.concat(lines, ",\n") .. "\n]\n"
end

-- The screens in turn (klondike.flow), driven by tests/demo/flow.input.json: once the loading
-- screen has made way for the start screen (ready by frame 50, each change of screen fading
-- for 24 frames), draw one chosen in frame 50, the back key in frame 80, draw three chosen in
-- frame 110, Replay in frame 140. Returns the flow (the back key goes to it) and a function
-- for every frame as StartTable's.
function M.StartFlow()
    local check, tally = checker("Flow")
    local flow = require('klondike.flow').Open()
    local replayed
    local checkpoints = {
        [76] = function()
            check(flow.table ~= nil and flow.table.game.drawCount == 1, "draw one chosen: the table is open")
            check(not flow.start.activeSelf, "the start screen is hidden")
        end,
        [106] = function()
            check(flow.table == nil and flow.start.activeSelf, "the back key returned to the start screen")
            -- The pointer is still where it tapped Draw one: the button shows no tint for it.
            local tapped = flow.start:FindChild("DrawOne"):GetComponent("Image").color
            local other = flow.start:FindChild("DrawThree"):GetComponent("Image").color
            check(tapped.r == other.r and tapped.g == other.g and tapped.b == other.b,
                  "the button that started the last game is not left tinted")
        end,
        [136] = function()
            check(flow.table ~= nil and flow.table.game.drawCount == 3, "draw three chosen: the table is open")
            check(flow.games == 2, "two deals played: " .. flow.games)
            replayed = flow.table
            replayed.game:Draw()
        end,
        [166] = function()
            local view = flow.table
            check(view ~= nil and view ~= replayed and view.deal.seedId == replayed.deal.seedId,
                  "Replay dealt the same deal again")
            check(view and view.game.moves == 0 and view.game.drawCount == 3 and #view.game.waste == 0,
                  "the replayed deal starts afresh")
            check(flow.games == 2 and not flow.start.activeSelf, "no other deal, no start screen")
        end,
    }
    return flow, function(frame)
        if checkpoints[frame] then checkpoints[frame]() end
        if frame < 166 then return nil end
        Log.I("[Flow] {0} checks, {1} failed", tally.checks, tally.failures)
        return tally.failures
    end
end

-- The play-through on the table screen (klondike.table) through the screens in turn, driven
-- by the input script tests/demo/table.input.json (see M.TableInput for its frames): the
-- deal `chosen` on the command line (`--deal`, a configured draw-one deal) on the table the
-- flow opens in place of the start screen, won with the player's moves, then the win screen.
-- Returns the flow (the back key goes to it) and a function for every frame that gives the
-- number of failed checks in frame TABLE_END_FRAME of the play-through and nil before.
function M.StartTable(chosen)
    assert(chosen, "the table test plays the deal given by -- --deal ID")
    local Seed = Host.SolitaireSeed.SeedSystem
    local Engine = Host.Engine
    local check, tally = checker("Table")
    local seedId = chosen.seedId
    local played = Klondike.FromDealDocument(chosen.document, chosen.drawCount)
    Autoplay.Play(played)
    local reports = {}
    local report = Seed.TaEventFunc
    Seed.TaEventFunc = function(name, json)
        reports[#reports + 1] = json
        report(name, json)
    end
    local flow = require('klondike.flow').Open(chosen)
    local view, game, dealt, atWin
    -- Each card element lies on the slot of its place in the model's order, face as the model has it.
    local function cardsOnSlots()
        for i = 1, Klondike.PILES do
            local slot = view.slots["P" .. i]
            for depth, c in ipairs(game.piles[i]) do
                local element = view.cards[Klondike.CardName(c)]
                if element.object.parent ~= slot or element.depth ~= depth or element.up ~= c.up then return false end
            end
        end
        return true
    end
    local checkpoints = {
        [0] = function()
            check(flow:Ready() and flow.table ~= nil and not flow.start.activeSelf,
                  "the chosen deal is on the table in place of the start screen")
            view = flow.table
            game = view.game
            dealt = describe(game)
            check(dealt == describe(Klondike.FromDealDocument(chosen.document, 1)) and game.drawCount == 1,
                  "the table deals the chosen deal, draw one")
            check(view.dealName.text == "Deal " .. seedId, "the table names the deal: " .. view.dealName.text)
            -- The table is gone by the end: what its counters showed at the win is kept.
            local onEnd = view.onEnd
            view.onEnd = function(won)
                atWin = { moves = view.movesNumber.text, glyphs = #view.movesNumber.TextObject,
                          timer = view.timerNumber.text }
                onEnd(won)
            end
        end,
        [4] = function()
            check(view.refused == 1 and describe(game) == dealt and game.moves == 0, "the refused drag changed nothing")
            check(cardsOnSlots(), "the refused cards went back to their pile")
        end,
        [6] = function()
            local press = view.press
            local dragged = press and press.elements and press.elements[1]
            check(dragged and dragged.object.parent == view.dragLayer and view.shadow.activeSelf,
                  "the pressed cards are dragged over their shadow")
            -- The drag layer's centre is the screen's.
            local at, moved = Engine.Input.mousePosition, dragged and dragged.object.rectTransform.anchoredPosition
            local x, y = moved and moved.x + Engine.Screen.width / 2, moved and moved.y + Engine.Screen.height / 2
            check(moved and math.abs(x - at.x) < 40 and math.abs(y - at.y) < 56,
                  "the dragged card is under the pointer")
        end,
        [8] = function()
            check(describe(game) ~= dealt and game.moves == 1, "the drag moved cards")
            check(cardsOnSlots() and not view.shadow.activeSelf, "the moved cards lie on their new pile")
        end,
        [M.WIN_SCREEN_FRAME] = function()
            check(flow.table == nil and flow.win ~= nil, "the win screen replaced the table")
            local movesText, timeText = require('klondike.win').Texts(game.moves, view.seconds)
            local shown = flow.win and flow.win.moves.text .. ", " .. flow.win.time.text
            check(shown == movesText .. ", " .. timeText, "the win screen shows " .. tostring(shown))
        end,
        [10] = function()
            check(describe(game) == dealt and game.moves == 0, "undo restored the dealt table")
            check(cardsOnSlots(), "undo laid the cards back")
            check(view.movesNumber.text == "0", "the counter back at 0: " .. view.movesNumber.text)
        end,
    }
    return flow, function(absoluteFrame)
        local frame = absoluteFrame - M.TABLE_START_FRAME
        if checkpoints[frame] then checkpoints[frame]() end
        if frame < M.TABLE_END_FRAME then return nil end
        check(view.ended and game:IsWon(), "the game was won on the table")
        check(game:FoundationCounts() == "13,13,13,13", "foundations " .. game:FoundationCounts())
        check(game.moves == played.moves, "moves " .. game.moves .. ", the player's " .. played.moves)
        check(view.refused == 1, "one move refused: " .. view.refused)
        atWin = atWin or {}
        check(atWin.moves == tostring(game.moves), "the counter showed " .. tostring(atWin.moves))
        check(atWin.glyphs == #tostring(game.moves), "one digit glyph per digit")
        check(view.seconds > 1 and atWin.timer == require('klondike.table').Clock(view.seconds),
              "the timer showed " .. tostring(atWin.timer) .. " of " .. view.seconds .. " s")
        local ends = {}
        for _, json in ipairs(reports) do
            if json:find('"g_seed_result":"win"', 1, true) then ends[#ends + 1] = json end
        end
        check(#ends == 1 and ends[1]:find('"g_seed_step":' .. game.moves .. '[,}]')
              and ends[1]:find('"g_seed_id_str":"' .. seedId .. '"', 1, true),
              "the deal library recorded one win with its moves: " .. table.concat(ends, " "))
        check(flow.win == nil and flow.start.activeSelf, "the win screen's button returned to the start screen")
        Log.I("[Table] {0} checks, {1} failed", tally.checks, tally.failures)
        return tally.failures
    end
end

return M
