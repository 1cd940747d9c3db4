-- Screen changes fade through black. The screens stand in front of a backdrop drawn in world
-- space (a sprite renderer, tinted felt green); one tweened value (the host's tweening)
-- takes both the canvas's CanvasGroup, which fades the screens' UI, and the backdrop's
-- OpacityGroup_SP, which fades what is drawn in world space, to 0; in the dark the screens
-- swap, and both come back to 1.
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
    local canvas = Engine.GameObject.Find("Canvas")
    local fader = setmetatable({
        backdrop = backdrop,
        group = backdrop:AddComponent("OpacityGroup_SP"),
        -- The group stays on the canvas across soft restarts: the same one is used again.
        screens = canvas:GetComponent("CanvasGroup") or canvas:AddComponent("CanvasGroup"),
        busy = false,
    }, M)
    fader:Show(0)
    fader:To(1)
    return fader
end

function M:Show(alpha)
    self.group.alpha = alpha
    self.screens.alpha = alpha
end

-- Tweens both groups' alpha to `alpha`; `done()` after.
function M:To(alpha, done)
    Engine.Tweens.Value(self.backdrop, self.group.alpha, alpha, M.HALF, function(value) self:Show(value) end, nil, nil,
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
