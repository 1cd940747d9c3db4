-- The cards as screen elements, made from UI images and labels only (no art files): a dark
-- outline around a card-coloured face with the rank and suit in its top-left corner and a
-- large suit below, red or black; a back is a blue face with a lighter inset. The outline
-- keeps overlapping cards apart, so the cards of a pile (face down too) can be counted.
-- Only the card's own image (the outline) takes the pointer. Cards are sized by the table.
local Engine = Host.Engine

local M = {}
M.__index = M

M.WIDTH, M.HEIGHT = 80, 112  -- on the 640-wide screen the table is drawn for

local SUIT_SIGNS = { [0] = "♣", "♦", "♥", "♠" }  -- by the model's suit numbers
local RANK_TEXTS = { "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K" }

local Elements = require 'demo.elements'
local rgba, element, image, label = Elements.Rgba, Elements.Element, Elements.Image, Elements.Label
local FACE, BACK, INSET = rgba(0.98, 0.97, 0.93, 1), rgba(0.16, 0.30, 0.66, 1), rgba(0.30, 0.46, 0.82, 1)
local OUTLINE = rgba(0.05, 0.05, 0.07, 1)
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
    local object, picture = image(name, parent, 0, 0, M.WIDTH, M.HEIGHT, OUTLINE)
    local color = (card.suit == 1 or card.suit == 2) and RED or BLACK
    local sign = SUIT_SIGNS[card.suit]
    local body, bodyPicture = image("Body", object, 0, 0, M.WIDTH, M.HEIGHT, BACK)
    bodyPicture.raycastTarget = false
    local face = element("Face", object, 0, 0, M.WIDTH, M.HEIGHT)
    local corner = label("Corner", face, 0, 0, M.WIDTH, 28, RANK_TEXTS[card.rank] .. sign, 24, color)
    local suit = label("Suit", face, 0, 0, 24, 56, sign, 48, color)
    local inset, insetPicture = image("Inset", object, 0, 0, M.WIDTH, M.HEIGHT, INSET)
    insetPicture.raycastTarget = false
    local view = setmetatable({ object = object, image = picture, body = body, bodyPicture = bodyPicture,
                                face = face, corner = corner, suit = suit, inset = inset }, M)
    view:Resize(M.WIDTH, M.HEIGHT)
    return view
end

local function place(object, x, y, width, height)
    local rect = object.rectTransform
    rect.anchoredPosition = Engine.Vector2.New(x, y)
    rect.sizeDelta = Engine.Vector2.New(width, height)
end

-- Sizes the card `width` x `height`: the corner's rank and suit take the top-left of the
-- face (within the strip a fanned card leaves of the one below it), the large suit its middle.
function M:Resize(width, height)
    local edge = math.max(1, math.floor(width / 40 + 0.5))
    place(self.object, self.object.rectTransform.anchoredPosition.x, self.object.rectTransform.anchoredPosition.y,
          width, height)
    place(self.body, 0, 0, width - 2 * edge, height - 2 * edge)
    place(self.face, 0, 0, width, height)
    place(self.inset, 0, 0, width - 6 * edge, height - 6 * edge)
    local cornerSize = math.floor(width * 0.28)
    self.corner.fontSize = cornerSize
    local cornerHeight = cornerSize * 1.2
    -- Left-aligned: the box spans the face from just inside its left edge.
    place(self.corner.gameObject, edge * 2, height / 2 - edge - cornerHeight / 2, width - 2 * edge, cornerHeight)
    local suitSize = math.floor(width * 0.6)
    self.suit.fontSize = suitSize
    place(self.suit.gameObject, 0, -height * 0.12, suitSize / 2, suitSize * 1.2)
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
    self.bodyPicture.color = up and FACE or BACK
    self.face:SetActive(up)
    self.inset:SetActive(not up)
end

-- Whether the pointer finds the card (not while it is dragged).
function M:SetPressable(pressable)
    self.image.raycastTarget = pressable
end

return M
