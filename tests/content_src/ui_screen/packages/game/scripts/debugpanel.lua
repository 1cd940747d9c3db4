-- A script-drawn debug panel: a window with a button and a toggle, which the input script
-- clicks where the layout puts them (the window's inside, below its title).
-- It counts into the global DebugPanel the screen script made.
local Layout = Host.Zef.DebugGuiLayout
function onGUI()
    Layout.Window(1, Host.Engine.Rect.New(420, 20, 200, 80), function()
        if Layout.Button("Deal") then DebugPanel.deals = DebugPanel.deals + 1 end
        DebugPanel.fast = Layout.Toggle(DebugPanel.fast, "Fast")
    end, "Debug")
end
