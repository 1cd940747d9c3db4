-- The table screen (table.template.json): one element per place of the model (Stock, Waste,
-- F1-F4, P1-P7) and an Undo button. A click on the stock draws; a click on the waste or a
-- pile sends its top card to a foundation when it fits there, else its face-up run to its
-- best place; a drag from one place to another moves the same cards there. When nothing is
-- left to turn up, the game finishes itself.
local Klondike = require 'klondike.model'
local Engine = Host.Engine
local Log = Host.Zef.Log

local M = {}
M.__index = M

local function places()
    local byName = { Stock = Klondike.STOCK, Waste = Klondike.WASTE }
    for i = 1, 4 do byName["F" .. i] = Klondike.Foundation(i) end
    for i = 1, Klondike.PILES do byName["P" .. i] = Klondike.Pile(i) end
    return byName
end

-- The cards a click or drag takes from `place`: the top card, or a pile's face-up run.
local function takenCount(game, place)
    local cards = game:Cards(place)
    if place.kind ~= "pile" then return #cards > 0 and 1 or 0 end
    local run = 0
    while run < #cards and cards[#cards - run].up do run = run + 1 end
    return run
end

-- The label on a place that names its top card; the place under it keeps the pointer.
local function faceLabel(element)
    local label = Engine.GameObject.New("Face", element):AddComponent("TextLabel")
    label.raycastTarget = false
    label.fontSize = 24
    return label
end

-- "7H" for a face-up seven of hearts, "##" for a face-down card, "" for an empty place.
function M.FaceText(card)
    if not card then return "" end
    return card.up and Klondike.CardName(card) or "##"
end

-- Opens the table for `game` under the canvas; `onEnd(game)` is called once it is won.
function M.Open(game, onEnd)
    local loader = Host.ResLoader.New()
    local screen = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("table.template.json"),
                                                          Engine.GameObject.Find("Canvas"))
    local view = setmetatable({ game = game, screen = screen, loader = loader, onEnd = onEnd, refused = 0 }, M)
    view.faces = {}
    for name, place in pairs(places()) do
        local element = screen:FindChild(name)
        view.faces[name] = faceLabel(element)
        local listener = Host.EventTriggerListener.Add(element)
        listener.onClick = function() view:Click(place) end
        listener.onDown = function() view.dragFrom, view.hover, view.dragging = place, place, false end
        listener.onEnter = function() if view.dragFrom then view.hover = place end end
        listener.onBeginDrag = function() view.dragging = true end
        listener.onUp = function() view:Release() end
    end
    screen:FindChild("Undo"):GetComponent("AniButton").onClick:AddListener(function()
        if game:Undo() then Log.I("[Table] undo: {0} moves", game.moves) end
        view:Show()
    end)
    local digits = loader:LoadSpriteAtlas("digits.atlas.json")
    local glyphs = {}
    for i = 0, 9 do glyphs[#glyphs + 1] = digits:GetSprite(tostring(i)) end
    view.movesNumber = screen:FindChild("Moves"):GetComponent("ImageNumber")
    view.timerNumber = screen:FindChild("Timer"):GetComponent("ImageNumber")
    view.movesNumber.FontAtlas, view.timerNumber.FontAtlas = glyphs, glyphs
    view.seconds = 0
    view.timerNumber.text = "0"
    view:Show()
    return view
end

-- The top card of every place on its label, and the move counter.
function M:Show()
    local byName = places()
    for name, label in pairs(self.faces) do
        local cards = self.game:Cards(byName[name])
        label.text = M.FaceText(cards[#cards])
    end
    self.movesNumber.text = tostring(self.game.moves)
end

-- The timer: whole seconds of play until the game is won. Called every frame.
function M:Tick(dt)
    if self.ended then return end
    local shown = math.floor(self.seconds)
    self.seconds = self.seconds + dt
    if math.floor(self.seconds) ~= shown then self.timerNumber.text = tostring(math.floor(self.seconds)) end
end

-- Takes the table off the screen and lets go of what it loaded.
function M:Close()
    Engine.GameObject.Destroy(self.screen)
    self.loader:Dispose()
end


function M:Click(place)
    local game = self.game
    if place.kind == "stock" then
        game:Draw()
    elseif place.kind ~= "foundation" then
        local count = takenCount(game, place)
        local best = count > 0 and game:BestPlace(place, 1)
        if best and best.kind == "foundation" then count = 1 end
        if count == 0 or not game:ClickMove(place, count) then self:Refuse("no place for the click") end
    end
    self:AfterMove()
end

function M:Release()
    local from, to, dragged = self.dragFrom, self.hover, self.dragging
    self.dragFrom, self.hover, self.dragging = nil, nil, false
    if not dragged or to == from then return end
    local ok, reason = self.game:Move(from, math.max(takenCount(self.game, from), 1), to)
    if not ok then self:Refuse(reason) end
    self:AfterMove()
end

function M:Refuse(reason)
    self.refused = self.refused + 1
    Log.I("[Table] move refused: {0}", reason)
end

function M:AfterMove()
    local game = self.game
    self:Show()
    if self.ended or not game:CanAutoFinish() then return end
    game:AutoFinish()
    if game:IsWon() then
        self.ended = true
        self:Show()
        Log.I("[Table] won in {0} moves, foundations {1}", game.moves, game:FoundationCounts())
        self.onEnd(game)
    end
end

return M
