-- Screen changes fade through black. The screens stand in front of a backdrop drawn in world
-- space (a sprite renderer, tinted felt green) whose OpacityGroup_SP the host's tweening
-- takes to 0; in the dark the screens swap, and the group comes back to 1. The opacity group
-- reaches world-space renderers, not the UI: the screens' elements change at the dark point.
local Engine = Host.Engine

local M = {}
M.__index = M

M.HALF = 0.2  -- seconds to black, and as many back
local kFelt = Engine.Color.New(0.05, 0.35, 0.18, 1)
local kCover = 400  -- the 4-pixel sprite, scaled past any screen's view

-- The backdrop (made once per start of the scripts), faded in from black.
function M.New(loader)
    local backdrop = Engine.GameObject.New("Backdrop", nil)
    local sprite = backdrop:AddComponent("SpriteRenderer")
    sprite.sprite = loader:LoadSprite("backdrop.png")
    sprite.color = kFelt
    backdrop.transform.localScale = Engine.Vector3.New(kCover, kCover, 1)
    local group = backdrop:AddComponent("OpacityGroup_SP")
    local fader = setmetatable({ backdrop = backdrop, group = group, busy = false }, M)
    fader.group.alpha = 0
    fader:To(1)
    return fader
end

-- Tweens the group's alpha to `alpha`; `done()` after.
function M:To(alpha, done)
    local group = self.group
    Engine.Tweens.Value(self.backdrop, group.alpha, alpha, M.HALF, function(value) group.alpha = value end, nil, nil,
                        done)
end

-- Fades to black, calls `change()` and fades back. While a fade runs the change is made at
-- once, so none is ever lost.
function M:Swap(change)
    if self.busy then
        change()
        return
    end
    self.busy = true
    self:To(0, function()
        change()
        self:To(1, function() self.busy = false end)
    end)
end

return M
