-- The settings screen (settings.template.json): the consent text with its two policy links,
-- a sound switch and a back button. A tap on a link reaches the scripts as the event
-- EVENT_PRIVACYPOLICY_PRESS with "terms" or "privacy" (the RegexLinkPress on the text); only
-- those two names open a page, each its own fixed address, through the platform registry's
-- URL service. The sound switch is kept in the settings store.
local Engine = Host.Engine
local Log = Host.Zef.Log
local Layout = require 'demo.layout'

local M = {}
M.__index = M

M.POLICY_PAGES = {
    terms = "https://solitaire.zef.invalid/terms",
    privacy = "https://solitaire.zef.invalid/privacy",
}
M.SOUND_KEY = "sound_on"

function M.SoundOn()
    return Engine.PlayerPrefs.GetInt(M.SOUND_KEY, 1) ~= 0
end

local function onClick(screen, name, action)
    screen:FindChild(name):GetComponent("AniButton").onClick:AddListener(action)
end

-- Opens the screen under the canvas; `onBack()` when its back button is pressed.
function M.Open(loader, onBack)
    local screen = Engine.SceneObjectTemplate.Instantiate(loader:LoadSceneObject("settings.template.json"),
                                                          Engine.GameObject.Find("Canvas"))
    local view = setmetatable({ screen = screen }, M)
    view.soundLabel = screen:FindChild("Sound"):FindChild("Text"):GetComponent("TextLabel")
    view.onPolicy = EventManager:addListener(EventType.EVENT_PRIVACYPOLICY_PRESS,
                                             function(policy) view:OpenPolicy(policy) end)
    onClick(screen, "Sound", function() view:ToggleSound() end)
    onClick(screen, "Back", onBack)
    view.design = Layout.Remember(screen, { "Title", "Consent", "Sound", "Sound/Text", "Back", "Back/Text" })
    Layout.Fit(view.design)
    view:ShowSound()
    return view
end

function M:OpenPolicy(policy)
    local page = M.POLICY_PAGES[policy]
    if not page then
        Log.W("[Settings] no page for the link '{0}'", tostring(policy))
        return
    end
    Log.I("[Settings] opening the {0} page", policy)
    Host.Zef.SDKBridge.Instance.nativeManager:OpenURL(page)
end

function M:ShowSound()
    self.soundLabel.text = M.SoundOn() and "Sound: on" or "Sound: off"
    Layout.CentreLabel(self.soundLabel)
end

function M:ToggleSound()
    Engine.PlayerPrefs.SetInt(M.SOUND_KEY, M.SoundOn() and 0 or 1)
    Engine.PlayerPrefs.Save()
    self:ShowSound()
end

function M:Close()
    EventManager:removeListener(EventType.EVENT_PRIVACYPOLICY_PRESS, self.onPolicy)
    self.screen:Destroy()
end

return M
