-- Screens laid out for the screen they are shown on. Templates are drawn for a 640 x 1136
-- portrait screen; `Remember` keeps the drawn places, sizes and font sizes of the elements
-- it is given, and `Fit` scales them all by the one factor that keeps the whole drawing on
-- the screen (again after every change of the screen's size), so every control stays
-- inside it whatever its size and shape. A label drawn one line high is centred by its text's
-- width; a taller one keeps its (scaled) box for its lines to wrap in.
local Engine = Host.Engine

local M = {}

M.DESIGN_WIDTH, M.DESIGN_HEIGHT = 640, 1136

-- The scale that fits the drawn screen on the current screen.
function M.Scale()
    return math.min(Engine.Screen.width / M.DESIGN_WIDTH, Engine.Screen.height / M.DESIGN_HEIGHT)
end

-- The characters of a UTF-8 text, and its longest line.
local function longestLine(text)
    local longest = 0
    for line in (text .. "\n"):gmatch("([^\n]*)\n") do
        local _, characters = line:gsub("[^\128-\191]", "")
        longest = math.max(longest, characters)
    end
    return longest
end

-- Sizes a label's box to its text, so a label placed by its centre shows its text centred
-- (text runs from the box's left edge, half the font size per character).
function M.CentreLabel(label)
    local lines = select(2, label.text:gsub("\n", "")) + 1
    label.rectTransform.sizeDelta = Engine.Vector2.New(longestLine(label.text) * label.fontSize / 2,
                                                       lines * label.fontSize * 1.2)
end

local function find(root, path)
    local object = root
    for name in path:gmatch("[^/]+") do
        if name ~= "." then object = object and object:FindChild(name) end
    end
    return object
end

-- The drawn layout of the elements at `paths` under `root` (paths of names, "Back/Text";
-- "." is `root` itself).
function M.Remember(root, paths)
    local design = {}
    for _, path in ipairs(paths) do
        local object = assert(find(root, path), "no element " .. path)
        local rect = object.rectTransform
        local label = object:GetComponent("TextLabel")
        design[#design + 1] = { rect = rect, label = label, fontSize = label and label.fontSize,
                                x = rect.anchoredPosition.x, y = rect.anchoredPosition.y,
                                width = rect.sizeDelta.x, height = rect.sizeDelta.y }
    end
    return design
end

-- Lays the remembered elements out for the current screen; gives the scale used.
function M.Fit(design)
    local scale = M.Scale()
    for _, element in ipairs(design) do
        element.rect.anchoredPosition = Engine.Vector2.New(element.x * scale, element.y * scale)
        if element.label then
            element.label.fontSize = math.max(8, math.floor(element.fontSize * scale + 0.5))
        end
        if element.label and element.height < 2 * element.fontSize * 1.2 then
            M.CentreLabel(element.label)
        else
            element.rect.sizeDelta = Engine.Vector2.New(element.width * scale, element.height * scale)
        end
    end
    return scale
end

return M
