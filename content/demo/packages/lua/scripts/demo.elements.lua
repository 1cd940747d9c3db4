-- Screen elements made in code, for the screens that are not templates: a rectangle, an
-- image of one colour and a label, each placed by its centre on its parent.
local Engine = Host.Engine

local M = {}

function M.Rgba(r, g, b, a) return Engine.Color.New(r, g, b, a) end

function M.Element(name, parent, x, y, width, height)
    local object = Engine.GameObject.New(name, parent)
    local rect = object:AddRectTransform()
    rect.sizeDelta = Engine.Vector2.New(width, height)
    rect.anchoredPosition = Engine.Vector2.New(x, y)
    return object
end

-- The object and its Image.
function M.Image(name, parent, x, y, width, height, color)
    local object = M.Element(name, parent, x, y, width, height)
    local picture = object:AddComponent("Image")
    picture.color = color
    return object, picture
end

-- The TextLabel; it leaves the pointer to what lies under it.
function M.Label(name, parent, x, y, width, height, text, size, color)
    local object = M.Element(name, parent, x, y, width, height)
    local textLabel = object:AddComponent("TextLabel")
    textLabel.fontSize = size
    textLabel.color = color
    textLabel.raycastTarget = false
    textLabel.text = text
    return textLabel
end

-- Touch screens have no hover: the buttons named `names` under `root` show their pressed tint
-- while pressed and their normal colour otherwise. A pointer left over a button (where it
-- last tapped, under a screen that has gone) or its selection would keep it tinted.
function M.TintOnlyWhilePressed(root, names)
    for _, name in ipairs(names) do
        local button = root:FindChild(name):GetComponent("AniButton")
        local colors = button.colors
        colors.highlightedColor, colors.selectedColor = colors.normalColor, colors.normalColor
        button.colors = colors
    end
end

return M
