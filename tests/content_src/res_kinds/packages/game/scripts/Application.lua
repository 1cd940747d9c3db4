-- Loads every asset kind the typed loaders name from packed archives, checks what came back
-- and quits with the number of failed checks.
local Log = Host.Zef.Log
local failures = 0
local function check(condition, what)
    if not condition then
        failures = failures + 1
        Log.E("[res_kinds] check failed: {0}", what)
    end
end

local loader = Host.ResLoader.New()
local texture = loader:LoadTexture("cards.png")
check(texture ~= nil and texture.width == 4 and texture.height == 2, "texture decoded from its archive")
local atlas = loader:LoadSpriteAtlas("cards.atlas.json")
check(atlas ~= nil and atlas.spriteCount == 2, "atlas with its two sprites")
check(atlas ~= nil and atlas:GetSprite("king").rect.x == 2, "atlas sprite by name")
local sprite = loader:LoadSprite("ace.sprite.json")
check(sprite ~= nil and sprite.texture.width == 4 and sprite.rect.height == 1, "sprite cut from its texture")
check(loader:LoadSingleSprite("ace.sprite.json") == sprite, "the same sprite object again")
local shader = loader:LoadShader("plain.shader")
check(shader ~= nil and shader.source:find("Plain") ~= nil, "shader source")
local clip = loader:LoadAudioClip("click.wav")
check(clip ~= nil and clip.format == "wav" and #clip.bytes == 16, "audio clip bytes")
check(loader:LoadTexture("missing.png") == nil, "an unknown name loads nothing")
loader:Dispose()
Log.I("[res_kinds] {0} failed checks", failures)
Application = { update = function() end, lateUpdate = function() end }
Host.Engine.Application.Quit(failures)
