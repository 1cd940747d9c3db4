-- The demo's first screen, made from UI images and labels only (no art files): a title, two
-- buttons, a score, a progress bar filling over the first seconds and the tableau of a deal,
-- seven columns of cards with the last card of each face up.
local Engine = Host.Engine
local Log = Host.Zef.Log

local screen = {}

local Elements = require 'demo.elements'
local Layout = require 'demo.layout'
local rgba, image, label = Elements.Rgba, Elements.Image, Elements.Label

local kSuits = { "S", "H", "C", "D" }
local kRanks = { ["0"] = "A", J = "J", Q = "Q", K = "K" }
local kRed = rgba(0.80, 0.10, 0.12, 1)
local kInk = rgba(0.08, 0.08, 0.10, 1)

-- A card code is a suit digit and a rank: 0 is the ace, 1 to 9 the two to ten, J, Q, K.
local function cardName(code)
    local suit, rank = tonumber(code:sub(1, 1)), code:sub(2, 2)
    local shown = kRanks[rank] or tostring(tonumber(rank) + 1)
    return shown .. kSuits[suit + 1], suit == 1 or suit == 3
end

-- The button tints its image itself (white while idle), so its text is dark.
local function button(name, parent, x, y, text, onClick)
    local object = image(name, parent, x, y, 220, 70, rgba(0.16, 0.45, 0.85, 1))
    label(name .. "Text", object, 0, 0, 200, 40, text, 32, kInk)
    object:AddComponent("Button").onClick:AddListener(onClick)
    return object
end

local function tableau(parent, cards)
    local dealt = 0
    for column = 0, 6 do
        for row = 0, column do
            dealt = dealt + 1
            local x, y = -255 + column * 85, 40 - row * 34
            local card = image("Card" .. dealt, parent, x, y, 76, 104, rgba(0.18, 0.30, 0.62, 1))
            if row == column and cards[dealt] then
                card:GetComponent("Image").color = rgba(0.97, 0.97, 0.95, 1)
                local name, red = cardName(cards[dealt])
                label("Face", card, -4, 30, 60, 36, name, 30, red and kRed or kInk)
            end
        end
    end
end

-- Builds the screen under the canvas (again after a soft restart); gives its frame step.
function screen.Show(deal)
    local canvas = Engine.GameObject.Find("Canvas")
    local old = canvas:FindChild("DemoScreen")
    if old then old:Destroy() end
    local root = image("DemoScreen", canvas, 0, 0, Engine.Screen.width, Engine.Screen.height, rgba(0.05, 0.35, 0.18, 1))
    label("Title", root, 0, 470, 440, 60, "Zef Solitaire", 52, rgba(1, 0.92, 0.55, 1))
    local score = label("Score", root, 0, 390, 300, 44, "Score 0", 36, rgba(1, 1, 1, 1))
    local points = 0
    button("Deal", root, -130, 290, "Deal", function()
        points = points + 10
        score.text = "Score " .. points
        Layout.CentreLabel(score)
        Log.I("[Demo] Deal pressed, score {0}", points)
    end)
    button("Hint", root, 130, 290, "Hint", function() Log.I("[Demo] Hint pressed") end)
    image("BarBack", root, 0, 200, 440, 24, rgba(0, 0, 0, 0.45))
    local fill = image("BarFill", root, 0, 200, 440, 24, rgba(0.98, 0.75, 0.18, 1)):GetComponent("Image")
    fill.type = Engine.Image.Type.Filled
    fill.fillMethod = Engine.Image.FillMethod.Horizontal
    fill.fillAmount = 0
    local cards = {}
    for code in (deal:match('"seedStrArr":%[([^%]]*)%]') or ""):gmatch('"(%w%w)"') do cards[#cards + 1] = code end
    tableau(root, cards)
    -- Drawn for 640 x 1136 and fitted to the screen, every label centred on its place.
    local paths = { "Title", "Score", "Deal", "Deal/DealText", "Hint", "Hint/HintText", "BarBack", "BarFill" }
    for dealt = 1, 28 do
        paths[#paths + 1] = "Card" .. dealt
        if root:FindChild("Card" .. dealt):FindChild("Face") then paths[#paths + 1] = "Card" .. dealt .. "/Face" end
    end
    Layout.Fit(Layout.Remember(root, paths))
    return function(seconds) fill.fillAmount = math.min(1, seconds / 3) end
end

return screen
