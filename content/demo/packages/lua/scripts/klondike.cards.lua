-- The cards as screen elements, made from UI images and labels only (no art files): a face is
-- a card-coloured image with the rank and suit in its top-left corner and a large suit below,
-- red or black; a back is a blue image with a lighter inset. Only the card's own image takes
-- the pointer.
local Engine = Host.Engine

local M = {}
M.__index = M

M.WIDTH, M.HEIGHT = 80, 112

local SUIT_SIGNS = { [0] = "♣", "♦", "♥", "♠" }  -- by the model's suit numbers
local RANK_TEXTS = { "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K" }

local Elements = require 'demo.elements'
local rgba, element, image, label = Elements.Rgba, Elements.Element, Elements.Image, Elements.Label
local FACE, BACK, INSET = rgba(0.98, 0.97, 0.93, 1), rgba(0.16, 0.30, 0.66, 1), rgba(0.30, 0.46, 0.82, 1)
local RED, BLACK = rgba(0.80, 0.10, 0.12, 1), rgba(0.08, 0.08, 0.10, 1)
local SHADOW = rgba(0, 0, 0, 0.35)

-- The 52 cards ({ suit, rank }), clubs first.
function M.Deck()
    local deck = {}
    for suit = 0, 3 do
        for rank = 1, 13 do deck[#deck + 1] = { suit = suit, rank = rank } end
    end
    return deck
end

-- The element of `card` ({ suit, rank }), named `name`, under `parent`, face down.
function M.New(name, card, parent)
    local object, picture = image(name, parent, 0, 0, M.WIDTH, M.HEIGHT, BACK)
    local color = (card.suit == 1 or card.suit == 2) and RED or BLACK
    local sign = SUIT_SIGNS[card.suit]
    local face = element("Face", object, 0, 0, M.WIDTH, M.HEIGHT)
    -- Text is laid out from its box's top-left corner, half the font size per character.
    label("Corner", face, 0, 40, M.WIDTH - 8, 28, RANK_TEXTS[card.rank] .. sign, 24, color)
    label("Suit", face, 0, -14, 24, 56, sign, 48, color)
    local inset, insetPicture = image("Inset", object, 0, 0, M.WIDTH - 12, M.HEIGHT - 12, INSET)
    insetPicture.raycastTarget = false
    return setmetatable({ object = object, image = picture, face = face, inset = inset }, M)
end

-- A dark card-sized image drawn under dragged cards, hidden at first.
function M.Shadow(parent)
    local object, picture = image("Shadow", parent, 0, 0, M.WIDTH, M.HEIGHT, SHADOW)
    picture.raycastTarget = false
    object:SetActive(false)
    return object
end

function M:MoveTo(x, y)
    self.object.rectTransform.anchoredPosition = Engine.Vector2.New(x, y)
end

function M:Turn(up)
    if self.up == up then return end
    self.up = up
    self.image.color = up and FACE or BACK
    self.face:SetActive(up)
    self.inset:SetActive(not up)
end

-- Whether the pointer finds the card (not while it is dragged).
function M:SetPressable(pressable)
    self.image.raycastTarget = pressable
end

return M
