-- The table screen (table.template.json): a slot per place of the model (Stock, Waste, F1-F4,
-- P1-P7), the move counter, the timer and an Undo button, with every card its own element
-- (klondike.cards) laid on its place, the piles fanned downward.
--
-- A click on the stock draws; a click on a card sends it and the cards above it to their best
-- place (ClickMove: a foundation for a single card when it fits, else a pile). A press on a
-- face-up pile card takes that card and the cards above it (the top card of any other place);
-- dragged, they follow the pointer over a shadow and drop on the place under the release, or
-- go back when the rules refuse the move. When nothing is left to turn up, the game finishes
-- itself; when no move is left, the table says so and offers a new deal or undo, the timer
-- stopped until a move is possible again.
local Klondike = require 'klondike.model'
local Cards = require 'klondike.cards'
local Layout = require 'demo.layout'
local Engine = Host.Engine
local Log = Host.Zef.Log

local M = {}
M.__index = M

-- How far down the next card of a pile lies under a face-down and a face-up card (shares of
-- the card's height), and how far right the next of the waste's three turned-up cards lies
-- (a share of its width: enough to show the rank and suit of the card under it).
M.FAN_DOWN, M.FAN_UP, M.WASTE_FAN = 0.125, 0.27, 0.55
-- The height a pile can take: six face-down cards and a king-to-ace run on them.
local PILE_HEIGHT = 1 + 6 * M.FAN_DOWN + 12 * M.FAN_UP
local CARD_RATIO = 1.4  -- height to width
local SHADOW_OFFSET = { 6, -6 }
-- The controls' room: the header (moves, time) and footer (buttons, deal name) of a
-- portrait table, the column beside the cards of a landscape one.
local HEADER, FOOTER, SIDE = 56, 150, 220
local BUTTON = { 200, 80 }

-- Slot names, in the order the places are drawn.
local PLACE_NAMES = { "Stock", "Waste", "F1", "F2", "F3", "F4", "P1", "P2", "P3", "P4", "P5", "P6", "P7" }

-- The place of each slot, made once: places are compared by identity.
local PLACES = { Stock = Klondike.STOCK, Waste = Klondike.WASTE }
for i = 1, 4 do PLACES["F" .. i] = Klondike.Foundation(i) end
for i = 1, Klondike.PILES do PLACES["P" .. i] = Klondike.Pile(i) end

function M.SlotName(place)
    if place.kind == "stock" then return "Stock" end
    if place.kind == "waste" then return "Waste" end
    return (place.kind == "pile" and "P" or "F") .. place.index
end

-- Where the card at `depth` (1: the bottom card) of `place` lies from its slot's centre.
function M:Offset(place, depth)
    local cards = self.game:Cards(place)
    if place.kind == "pile" then
        local down = 0
        for i = 1, depth - 1 do down = down + (cards[i].up and self.fanUp or self.fanDown) end
        return 0, -down
    end
    if place.kind == "waste" then
        local fanned = math.min(#cards, self.game.drawCount)
        return math.max(0, depth - (#cards - fanned) - 1) * self.wasteFan, 0
    end
    return 0, 0
end

-- The glyphs of digits.atlas.json the counters show.
M.GLYPHS = "0123456789:"

-- "2:05" for 125.4 seconds: whole minutes and seconds, as the win screen shows them.
function M.Clock(seconds)
    local whole = math.floor(seconds)
    return string.format("%d:%02d", math.floor(whole / 60), whole % 60)
end

local function put(object, x, y, width, height)
    local rect = object.rectTransform
    rect.anchoredPosition = Engine.Vector2.New(x, y)
    if width then rect.sizeDelta = Engine.Vector2.New(width, height) end
end

-- The cards' size for a card area `width` x `height`: seven columns across with a tenth of a
-- card between them, and the top row over piles that can hold their longest run (with up to
-- a quarter of a card's width above and between the rows).
local function cardSize(width, height)
    local cardWidth = math.floor(math.min(width / 7.8, height / ((1 + PILE_HEIGHT) * CARD_RATIO + 0.5)))
    return cardWidth, math.floor(cardWidth * CARD_RATIO)
end

-- Lays the table out for the screen's size (canvas point (0, 0) is its centre): in portrait
-- the moves and time above the cards and the buttons below them, in landscape all of them in
-- a column to the right; the cards as large as the rest of the screen allows.
function M:Layout()
    local width, height = Engine.Screen.width, Engine.Screen.height
    local landscape = width > height
    local side = landscape and math.min(SIDE, math.floor(width * 0.25)) or 0
    local header, footer = landscape and 0 or HEADER, landscape and 0 or FOOTER
    self:LayoutCards(width - side, height - header - footer, header)
    self:LayoutControls(landscape, side, footer)
    self.press = nil  -- a drag the change of size came in the middle of goes back
    Layout.Fit(self.stuckDesign)  -- sized as the other screens, over the middle of the cards
    put(self.stuckPanel, -side / 2, 0)
    self:Show()
end

-- The slots and cards in the card area, `width` x `height` at the screen's left, `header`
-- below its top.
function M:LayoutCards(width, height, header)
    local cardWidth, cardHeight = cardSize(width, height)
    self.cardWidth, self.cardHeight = cardWidth, cardHeight
    self.fanDown, self.fanUp = math.floor(cardHeight * M.FAN_DOWN), math.floor(cardHeight * M.FAN_UP)
    self.wasteFan = math.floor(cardWidth * M.WASTE_FAN)
    local gap = math.min((width - 7 * cardWidth) / 8, cardWidth * 0.25)
    local left = -Engine.Screen.width / 2 + (width - 7 * cardWidth - 6 * gap) / 2 + cardWidth / 2
    local top = Engine.Screen.height / 2 - header - gap - cardHeight / 2
    local function column(i) return left + (i - 1) * (cardWidth + gap) end
    local topRow = { Stock = 1, Waste = 2, F1 = 4, F2 = 5, F3 = 6, F4 = 7 }
    for name, i in pairs(topRow) do put(self.slots[name], column(i), top, cardWidth, cardHeight) end
    for i = 1, Klondike.PILES do
        put(self.slots["P" .. i], column(i), top - cardHeight - gap, cardWidth, cardHeight)
    end
    for _, card in pairs(self.cards) do card:Resize(cardWidth, cardHeight) end
end

-- The counters, the deal's name and the buttons: in the column `side` wide at the right in
-- landscape, else in the header above the cards and the `footer` below them.
function M:LayoutControls(landscape, side, footer)
    local width, height = Engine.Screen.width, Engine.Screen.height
    local screen = self.screen
    local buttonWidth = math.min(BUTTON[1], math.floor(((landscape and side * 2 or width) - 48) / 2))
    if landscape then
        local x = width / 2 - side / 2
        put(screen:FindChild("MovesText"), x - 50, height / 2 - 40)
        put(screen:FindChild("Moves"), x + 30, height / 2 - 40)
        put(screen:FindChild("TimerText"), x - 50, height / 2 - 90)
        put(screen:FindChild("Timer"), x + 30, height / 2 - 90)
        put(screen:FindChild("DealName"), x, height / 2 - 140)
        put(screen:FindChild("Undo"), x, -height / 2 + 160, buttonWidth, BUTTON[2])
        put(screen:FindChild("Replay"), x, -height / 2 + 60, buttonWidth, BUTTON[2])
    else
        local y, buttons = height / 2 - HEADER / 2, -height / 2 + footer - 16 - BUTTON[2] / 2
        put(screen:FindChild("MovesText"), -width / 2 + 60, y)
        put(screen:FindChild("Moves"), -width / 2 + 120, y)
        put(screen:FindChild("TimerText"), width / 2 - 170, y)
        put(screen:FindChild("Timer"), width / 2 - 70, y)
        put(screen:FindChild("Undo"), -(buttonWidth / 2 + 12), buttons, buttonWidth, BUTTON[2])
        put(screen:FindChild("Replay"), buttonWidth / 2 + 12, buttons, buttonWidth, BUTTON[2])
        put(screen:FindChild("DealName"), 0, -height / 2 + 24)
    end
    Layout.CentreLabel(self.dealName)
end

-- The screen point (pixels from the bottom-left) a pointer presses to take the card at
-- `depth` of `place`: inside the strip of it the next card leaves uncovered; a slot's centre
-- for an empty place. The table fills the screen, so canvas point (0, 0) is its centre.
function M:PressPoint(place, depth)
    local slot = self.slots[M.SlotName(place)].rectTransform.anchoredPosition
    local x, y = slot.x, slot.y
    if depth then
        local dx, dy = self:Offset(place, depth)
        x, y = x + dx, y + dy + self.cardHeight / 2 - self.fanDown / 2
    end
    return { math.floor(Engine.Screen.width / 2 + x), math.floor(Engine.Screen.height / 2 + y) }
end

-- The cards a press on the card at `depth` of `place` takes: from a pile that card and those
-- above it when it is face up, elsewhere the top card. 0 when nothing can be taken.
local function takenCount(game, place, depth)
    local cards = game:Cards(place)
    if place.kind == "stock" then return 0 end
    if place.kind ~= "pile" then return #cards > 0 and 1 or 0 end
    if not cards[depth] or not cards[depth].up then return 0 end
    return #cards - depth + 1
end

-- Opens the table for `game` under the canvas; `onEnd(game)` is called once it is won.
-- `options` (may be nil): `dealName`, the text naming the deal, `onReplay()`, what the
-- Replay button does (without it the button is hidden), and `onNewDeal()`, what the New deal
-- button does when no move is left (without it that button is hidden).
function M.Open(game, onEnd, options)
    options = options or {}
    local loader = Host.ResLoader.New()
    local screen = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("table.template.json"),
                                                          Engine.GameObject.Find("Canvas"))
    local view = setmetatable({ game = game, screen = screen, loader = loader, onEnd = onEnd, refused = 0,
                                slots = {}, cards = {}, dragLayer = screen:FindChild("Drag") }, M)
    for _, name in ipairs(PLACE_NAMES) do
        local slot, place = screen:FindChild(name), PLACES[name]
        view.slots[name] = slot
        local listener = Host.EventTriggerListener.Add(slot)
        listener.onClick = function() view:ClickPlace(place) end
        listener.onEnter = function() view.hover = place end
        listener.onExit = function() if view.hover == place then view.hover = nil end end
    end
    for _, card in ipairs(Cards.Deck()) do view:AddCard(card) end
    view.shadow = Cards.Shadow(view.dragLayer)
    local function undo() view:Undo() end
    screen:FindChild("Undo"):GetComponent("AniButton").onClick:AddListener(undo)
    view.stuckPanel = screen:FindChild("Stuck")
    view.stuckDesign = Layout.Remember(view.stuckPanel, { ".", "Text", "NewDeal", "NewDeal/Text", "Undo", "Undo/Text" })
    view.stuckPanel:FindChild("Undo"):GetComponent("AniButton").onClick:AddListener(undo)
    local newDeal = view.stuckPanel:FindChild("NewDeal")
    if options.onNewDeal then
        newDeal:GetComponent("AniButton").onClick:AddListener(options.onNewDeal)
    else
        newDeal:SetActive(false)
    end
    local replay = screen:FindChild("Replay")
    if options.onReplay then
        replay:GetComponent("AniButton").onClick:AddListener(options.onReplay)
    else
        replay:SetActive(false)
    end
    view.dealName = screen:FindChild("DealName"):GetComponent("TextLabel")
    view.dealName.text = options.dealName or ""
    local digits = loader:LoadSpriteAtlas("digits.atlas.json")
    local glyphs = {}
    for character in M.GLYPHS:gmatch(".") do glyphs[#glyphs + 1] = digits:GetSprite(character) end
    view.movesNumber = screen:FindChild("Moves"):GetComponent("ImageNumber")
    view.timerNumber = screen:FindChild("Timer"):GetComponent("ImageNumber")
    for _, number in ipairs({ view.movesNumber, view.timerNumber }) do
        number.FontAtlasStr, number.FontAtlas = M.GLYPHS, glyphs
    end
    view.seconds = 0
    view.timerNumber.text = M.Clock(0)
    view:Layout()
    view:CheckMovesLeft()
    return view
end

-- A card element and its listener: a press remembers where it started, a click or the
-- release of a drag moves cards.
function M:AddCard(card)
    local name = Klondike.CardName(card)
    local element = Cards.New(name, card, self.screen)
    self.cards[name] = element
    local listener = Host.EventTriggerListener.Add(element.object)
    listener.onDown = function() self:Press(element) end
    listener.onEnter = function() if element.place then self.hover = element.place end end
    listener.onBeginDrag = function() self:BeginDrag() end
    listener.onUp = function() self:Release() end
    listener.onClick = function() self:ClickCard(element) end
end

-- Lays every card on its place as the model has it, and shows the move counter.
function M:Show()
    for _, name in ipairs(PLACE_NAMES) do
        local place, slot = PLACES[name], self.slots[name]
        for depth, card in ipairs(self.game:Cards(place)) do
            local element = self.cards[Klondike.CardName(card)]
            element.place, element.depth = place, depth
            -- Through the table's root, so the card becomes the last child of its slot: the
            -- cards of a place are drawn bottom first.
            element.object:SetParent(self.screen)
            element.object:SetParent(slot)
            element:MoveTo(self:Offset(place, depth))
            element:Turn(card.up)
            element:SetPressable(true)
        end
    end
    self.shadow:SetActive(false)
    self.movesNumber.text = tostring(self.game.moves)
end

function M:Press(element)
    local count = takenCount(self.game, element.place, element.depth)
    self.press = { from = element.place, depth = element.depth, count = count }
    self.afterDrag = false
    self.hover = element.place
    local at, slot = Engine.Input.mousePosition, element.object.rectTransform.position
    self.press.grab = { at.x - slot.x, at.y - slot.y }
end

-- The pressed cards leave their place for the drag layer, over their shadow.
function M:BeginDrag()
    local press = self.press
    if not press or press.count == 0 then return end
    press.dragging = true
    local cards = self.game:Cards(press.from)
    self.shadow:SetActive(true)
    self.shadow.rectTransform.sizeDelta =
        Engine.Vector2.New(self.cardWidth, self.cardHeight + (press.count - 1) * self.fanUp)
    press.elements = {}
    for i = #cards - press.count + 1, #cards do
        local element = self.cards[Klondike.CardName(cards[i])]
        element.object:SetParent(self.dragLayer)
        element:SetPressable(false)  -- the pointer must find the place under them
        press.elements[#press.elements + 1] = element
    end
    self:Follow()
end

-- Puts the dragged cards under the pointer (canvas point (0, 0) is the screen's centre).
function M:Follow()
    local press = self.press
    local at = Engine.Input.mousePosition
    local x = at.x - Engine.Screen.width / 2 - press.grab[1]
    local y = at.y - Engine.Screen.height / 2 - press.grab[2]
    for i, element in ipairs(press.elements) do element:MoveTo(x, y - (i - 1) * self.fanUp) end
    self.shadow.rectTransform.anchoredPosition = Engine.Vector2.New(
        x + SHADOW_OFFSET[1], y - (press.count - 1) * self.fanUp / 2 + SHADOW_OFFSET[2])
end

function M:Release()
    local press, to = self.press, self.hover
    self.press = nil
    if not press or not press.dragging then return end
    self.afterDrag = true  -- the click the release may bring is not a click
    if to and to ~= press.from then
        local ok, reason = self.game:Move(press.from, press.count, to)
        if not ok then self:Refuse(reason) end
    end
    self:AfterMove()
end

function M:ClickCard(element)
    if self.afterDrag then
        self.afterDrag = false
        return
    end
    local place = element.place
    if place.kind == "stock" then return self:ClickPlace(place) end
    local count = takenCount(self.game, place, element.depth)
    if count == 0 or not self.game:ClickMove(place, count) then self:Refuse("no place for the click") end
    self:AfterMove()
end

-- A click on a slot: the stock draws (or takes the waste back when it is empty).
function M:ClickPlace(place)
    if place.kind ~= "stock" then return end
    if not self.game:Draw() then self:Refuse("nothing to draw") end
    self:AfterMove()
end

-- The timer (whole seconds of play until the game is won) and the dragged cards following
-- the pointer. Called every frame.
function M:Tick(dt)
    if self.press and self.press.dragging and Engine.Input.GetMouseButton(0) then self:Follow() end
    if self.ended or self.stuck then return end
    local shown = math.floor(self.seconds)
    self.seconds = self.seconds + dt
    if math.floor(self.seconds) ~= shown then self.timerNumber.text = M.Clock(self.seconds) end
end

-- Takes the table off the screen and lets go of what it loaded.
function M:Close()
    Engine.GameObject.Destroy(self.screen)
    self.loader:Dispose()
end

function M:Refuse(reason)
    self.refused = self.refused + 1
    Log.I("[Table] move refused: {0}", reason)
end

-- Takes back the last move or draw.
function M:Undo()
    if self.game:Undo() then Log.I("[Table] undo: {0} moves", self.game.moves) end
    self:Show()
    self:CheckMovesLeft()
end

-- Shows or hides the word that no move is left (with its New deal and Undo).
function M:CheckMovesLeft()
    local stuck = not self.ended and not self.game:HasMoveLeft()
    if stuck and not self.stuck then Log.I("[Table] no moves left after {0} moves", self.game.moves) end
    self.stuck = stuck
    self.stuckPanel:SetActive(stuck)
end

function M:AfterMove()
    local game = self.game
    self:Show()
    if not self.ended and not game:CanAutoFinish() then return self:CheckMovesLeft() end
    if self.ended then return end
    game:AutoFinish()
    if game:IsWon() then
        self.ended = true
        self:Show()
        Log.I("[Table] won in {0} moves, foundations {1}", game.moves, game:FoundationCounts())
        self.onEnd(game)
    end
end

return M
