-- The loading and settings screens (klondike.flow), driven by tests/demo/screens.input.json:
-- the loading bar fills while the screens load, and the start screen shows only once it is
-- full; the settings open from the start screen (frame 50), a tap beside the policy links and
-- one on each link (80-84; the addresses they open are checked in the log by the test), the
-- sound switched off and on again (86, 90), the back button (94); the settings again (124)
-- left with the back key (152); then a deal begun (184) and left with the back key (212).
-- Half way through the first change (frame 56) the backdrop and the screens are dimmed and
-- the screens not yet swapped. Returns the flow and a function for every frame, as klondike.tests.StartFlow does.
local Settings = require 'klondike.settings'
local Engine = Host.Engine
local Log = Host.Zef.Log

local M = {}

local kBarLength = 440  -- the bar's maxLangth in loading.template.json
-- Where the input script taps the consent text (frames 80, 82, 84), and what lies there.
local kTaps = { { 145, 841, nil }, { 145, 807, "terms" }, { 145, 774, "privacy" } }
local kLastFrame = 240

local function checker()
    local tally = { checks = 0, failures = 0 }
    return function(condition, what)
        tally.checks = tally.checks + 1
        if not condition then
            tally.failures = tally.failures + 1
            Log.E("[Screens] check failed: {0}", what)
        end
    end, tally
end

local function sweepOffset(flow)
    return flow.start:FindChild("Title"):GetComponent("TextLabel").material:GetFloat("_Offset")
end

function M.Start()
    local check, tally = checker()
    local flow = require('klondike.flow').Open()
    local loading = { lastShown = 0, fillWidth = 0, filling = false }
    local soundBefore, sweepAt

    -- Until the start screen shows: what the loading bar shows, frame by frame.
    local function watchLoading()
        if flow.loading then
            local shown = flow.loading.bar.progress
            loading.filling = loading.filling or (shown > 0 and shown < 1)
            loading.lastShown = shown
            loading.fillWidth = flow.loading.bar.targetBar.rectTransform.sizeDelta.x
        elseif flow.start and not loading.checked then
            loading.checked = true
            check(loading.filling, "the bar showed the load under way")
            check(loading.lastShown == 1 and loading.fillWidth == kBarLength,
                  "the bar was full before the start screen showed: " .. loading.lastShown .. ", "
                  .. loading.fillWidth .. " wide")
        end
    end

    local function settingsShown(what)
        check(flow.settings ~= nil and not flow.start.activeSelf and flow:Ready(), what .. ": the settings are open")
    end
    local function startShown(what)
        check(flow.settings == nil and flow.table == nil and flow.start.activeSelf and flow:Ready(),
              what .. ": the start screen is back")
        check(Engine.GameObject.FindByPath("Canvas/Settings") == nil, what .. ": the settings screen is gone")
    end
    local function tapsOnTheLinks()
        Engine.GameObject.Find("Canvas"):GetComponent("Canvas"):Rebuild()  -- lay the new screen out
        local label = Engine.GameObject.FindByPath("Canvas/Settings/Consent"):GetComponent("RegexLinkLabel")
        for _, tap in ipairs(kTaps) do
            local x, y, id = unpack(tap)
            local link = label:FindIntersectingLink(Engine.Vector2.New(x, y))
            local found = link >= 0 and label.links[link + 1].id or nil
            check(found == id, string.format("the tap at %d,%d finds link %s, not %s (the text moved?)", x, y,
                                             tostring(found), tostring(id)))
        end
    end
    local function soundShown(on, what)
        check(Settings.SoundOn() == on and flow.settings.soundLabel.text == (on and "Sound: on" or "Sound: off"),
              what .. ": " .. flow.settings.soundLabel.text)
    end

    local checkpoints = {
        [40] = function() sweepAt = sweepOffset(flow) end,
        [48] = function()
            check(flow:Ready() and Engine.GameObject.FindByPath("Canvas/Loading") == nil, "the start screen is ready")
            check(sweepOffset(flow) > sweepAt, "the light sweeps across the title: " .. sweepOffset(flow))
        end,
        [56] = function()
            local alpha = flow.fader.backdrop:GetComponent("SpriteRenderer").color.a
            check(alpha > 0.1 and alpha < 0.9 and flow.start.activeSelf and flow.settings == nil,
                  "half way to black the backdrop is dimmed and the start screen still shown: " .. alpha)
            local screens = Engine.GameObject.Find("Canvas"):GetComponent("CanvasGroup").alpha
            check(math.abs(screens - alpha) < 0.1, "the screens fade with the backdrop: " .. screens)
        end,
        [76] = function()
            settingsShown("the settings button")
            soundBefore = Settings.SoundOn()
            soundShown(soundBefore, "the switch shows the sound setting")
            tapsOnTheLinks()
        end,
        [88] = function() soundShown(not soundBefore, "the sound switched") end,
        [92] = function() soundShown(soundBefore, "the sound switched back") end,
        [120] = function() startShown("the back button") end,
        [150] = function() settingsShown("the settings again") end,
        [180] = function() startShown("the back key") end,
        [210] = function()
            check(flow.table ~= nil and not flow.start.activeSelf, "a deal begun: the table is open")
        end,
        [kLastFrame] = function() startShown("the back key on the table") end,
    }
    return flow, function(frame)
        watchLoading()
        if checkpoints[frame] then checkpoints[frame]() end
        if frame < kLastFrame then return nil end
        Log.I("[Screens] {0} checks, {1} failed", tally.checks, tally.failures)
        return tally.failures
    end
end

return M
