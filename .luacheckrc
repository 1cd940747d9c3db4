-- Lint of every Lua file of content/ and tests/ (tests/api/api_checks.sh lint). What `Host`
-- offers comes from the host itself: `zefhost api --format luacheck` writes the standard
-- that ZEF_LUACHECK_STD names.
stds.zefhost = dofile(os.getenv("ZEF_LUACHECK_STD") or "build/zefhost.luacheck")
std = "luajit+zefhost"

-- The global tables the host calls into (the start-up and frame calls, restarts, button
-- sounds, animation and link events).
globals = { "Application", "GameManager", "EventManager", "EventType", "AudioManager" }

-- Callbacks keep the parameters of the calls the host makes, used or not.
self = false
ignore = { "212/dt" }

-- A behaviour script defines its lifecycle functions in its own environment, which also
-- holds `self` and the scene objects its template injects.
files["**/screens/*.lua"] = {
    globals = { "awake", "start", "update", "onDestroy", "onGUI" },
    read_globals = { "self", "button", "root" },
}

-- Test fixtures share a table between their scripts.
files["tests/content_src/res_archives/**/*.lua"] = { globals = { "ArchiveTest" } }
files["tests/content_src/ui_screen/**/*.lua"] = { globals = { "DebugPanel" } }
-- The UI test screen's debug panel is a behaviour script beside the screen's own.
files["tests/content_src/ui_screen/**/debugpanel.lua"] = { globals = { "DebugPanel", "onGUI" } }

-- Native messages are Lua chunks run in the global environment: the demo's handler is global.
files["content/demo/**/Application.lua"] = { globals = { "onNativeMessage" } }
