-- A small screen built from a template (buttons with sounds, an image number, a progress
-- bar, a consent text with two policy links, an animated star with events, a dragon
-- skeleton with a one-shot animation), driven by the input script beside the source tree
-- (input.json). The checks run on their frames; the run quits with the number that failed.
local Engine = Host.Engine
local Log = Host.Zef.Log
local failures = 0
local function check(condition, what)
    if not condition then
        failures = failures + 1
        Log.E("[ui_screen] check failed: {0}", what)
    end
end

-- What the game scripts would do with the host's chunks: note every call, in order.
local heard = {}
local function hear(text) heard[#heard + 1] = text end
AudioManager = { playEffect = function(_, name) hear("sound " .. name) end }
EventType = { EVENT_ANIMATION_FRAME = "frame" }
EventManager = { dispatchEvent = function(_, kind, text) hear(kind .. " " .. text) end }
local function heardSince(from)
    return table.concat(heard, "|", from + 1)
end

DebugPanel = { deals = 0, fast = false }  -- what the debug panel's script counts
local loader = Host.ResLoader.New()
local screen = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("screen.template.json"),
                                                      Engine.GameObject.Find("Canvas"))
local function part(path, component) return screen:FindChild(path):GetComponent(component) end

local play, quiet = part("Play", "AniButton"), part("Quiet", "AniButton")
local hold = part("Hold", "AniButton2")
-- Hold shows its press: its animator's controller file beside this script sends the button's
-- "Pressed" and "Selected" triggers to the states of those names, whose clip files shrink it
-- and bring it back.
local presses = loader:LoadAnimatorController("press.controller.json")
local holdAnimator = screen:FindChild("Hold"):AddComponent("Animator")
holdAnimator.runtimeAnimatorController = presses
check(holdAnimator.currentStateName == "Normal", "Hold's animator starts in its first state")
check(#presses.animationClips == 3, "three clips, one per state")
check(loader:LoadAnimationClip("press.anim.json").length == presses.animationClips[2].length,
      "the Pressed state's clip is the clip file")
check(holdAnimator:Play("Selected") and holdAnimator.currentStateName == "Selected", "a state plays by name")
check(not holdAnimator:Play("Missing"), "no state named Missing")
holdAnimator:Play("Normal")
local function holdScale() return screen:FindChild("Hold").transform.localScale.x end

local clicks = {}
for name, button in pairs({ play = play, quiet = quiet, hold = hold }) do
    button.onClick:AddListener(function() clicks[#clicks + 1] = name end)
end

-- "1 20": a 5-pixel blank between the glyphs, 20 pixels each, 65 pixels in all.
local digits = loader:LoadSpriteAtlas("digits.atlas.json")
local score = part("Score", "ImageNumber")
local glyphs = {}
for i = 0, 9 do glyphs[#glyphs + 1] = digits:GetSprite(tostring(i)) end
score.FontAtlas = glyphs
score.text = "1 20"
local placed = {}
for _, glyph in ipairs(score.TextObject) do placed[#placed + 1] = glyph.rectTransform.anchoredPosition.x end
local positions = table.concat(placed, ",")
check(positions == "-22.5,2.5,22.5", "image number glyphs at -22.5, 2.5, 22.5: " .. positions)
check(screen:FindChild("Score").rectTransform.sizeDelta.x == 65, "image number width 65")

local bar = part("Bar", "ProgressBar")
bar.targetBar = screen:FindChild("Bar"):FindChild("Fill")
bar:ProgressTo(1, 0.5)

-- The star's clip: a frame event with a hostile text, then its completion.
local star = part("Star", "Animation")
local twinkle = Engine.AnimationClip.New("twinkle", 0.25)
twinkle:AddEvent(0.1, "OnEvent", "it's \\ done')--")
star:AddClip(twinkle)
local completed = {}
Host.Zef.UserAnimationHelper.Play(star, "twinkle", function(clip) completed[#completed + 1] = clip end, nil)

local dragon = part("Dragon", "SkeletonAnimation")
local bones = Engine.SkeletonData.New("dragon")
bones:AddAnimation("roar", 0.5)
bones:AddAnimation("idle", 1)
dragon.skeletonData = bones
local roared = 0
check(Host.Zef.SkeletonHelper.PlaySkeletonAnim(dragon, "roar", false, function() roared = roared + 1 end),
      "the dragon roars")
check(not Host.Zef.SkeletonHelper.HasAnimName(dragon, "fly"), "the dragon cannot fly")

local backKeys = 0
local checks = {
    [4] = function()
        check(heardSince(0) == "sound tap", "one click in frame 3, with its own sound: " .. heardSince(0))
        check(table.concat(clicks, ",") == "play", "only Play clicked in frame 3")
    end,
    [6] = function()
        check(heardSince(1) == "sound chime", "Quiet's sound from ButtonSound: " .. heardSince(1))
    end,
    [8] = function()
        check(Host.AniButton2.s_lock_btn == hold, "Hold holds the lock while pressed")
        check(hold.mButtonState == 2, "Hold is pressed")
        check(holdScale() < 1, "Hold shrinks while pressed: " .. holdScale())
    end,
    [10] = function()
        check(clicks[3] == "hold" and Host.AniButton2.s_lock_btn == nil, "Hold clicked and let go of the lock")
    end,
    [16] = function()
        local expected = "frame it's \\ done')--|EVENT_PRIVACYPOLICY_PRESS terms|EVENT_PRIVACYPOLICY_PRESS privacy"
        check(heardSince(2) == expected, "animation event text and both policy links: " .. heardSince(2))
        check(holdScale() == 1, "Hold came back: " .. holdScale())
    end,
    [19] = function()
        check(backKeys == 1, "one back key")
    end,
    [24] = function()
        check(DebugPanel.deals == 1, "the debug window's button answered its click: " .. DebugPanel.deals)
        check(DebugPanel.fast, "the debug window's toggle flipped")
    end,
    [60] = function()
        check(screen:FindChild("Bar"):FindChild("Fill").rectTransform.sizeDelta.x == 300, "the bar filled to 300")
        check(not bar.isPlaying, "the bar stopped")
        check(table.concat(completed, ",") == "twinkle", "the star completed once")
        check(roared == 1, "the one-shot roar called back once")
        loader:Dispose()
        Log.I("[ui_screen] {0} failed checks", failures)
        Engine.Application.Quit(failures)
    end,
}

Application = {}
function Application:update()
    local step = checks[Engine.Time.frameCount]
    if step then step() end
end
function Application:lateUpdate() end
function Application:onSizeChange() end
function Application:onKeyBack() backKeys = backKeys + 1 end
function Application:onEnterBackground() end
function Application:onEnterForeground() end
