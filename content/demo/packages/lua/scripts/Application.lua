-- The demo game. In a window (`zefhost run BUILD --window`, or headless with `-- --play`) it
-- is the game to play with the mouse: start screen, table, win screen (klondike.flow), until
-- the window closes. Headless it shows the start-up and soft-restart flow of the host and
-- plays a game of Klondike (klondike.model) by itself: it logs what the host hands it, asks
-- for one soft restart after three seconds of play and quits ten seconds after its last load.
-- Given an update address (`zefhost run BUILD -- --update-url URL`) it fetches a hot update
-- from there instead (demo.update) and restarts when one arrived (with the screens shown,
-- once the start screen has been seen).
local Engine = Host.Engine
local Log = Host.Zef.Log

-- Shipped in the encrypted text format; the host's loader decrypts it on the way.
local greeting = require 'demo.greeting'
local update = require 'demo.update'
local Klondike = require 'klondike.model'
local Autoplay = require 'klondike.autoplay'
local screen = require 'demo.screen'
require 'demo.events'  -- the globals EventManager and EventType

local loadedAt = Engine.Time.time
-- The first load comes in the first frame; a restart's load (a soft restart, or the one
-- an update asks for however early it arrives) comes after some.
local firstLoad = Engine.Time.frameCount <= 1
local function platformName(value)
    for name, number in pairs(Engine.RuntimePlatform) do
        if number == value then return name end
    end
    return tostring(value)
end

Log.I("[Demo] Application loaded at {0} s ({1}); {2}", string.format("%.2f", loadedAt),
      firstLoad and "first start" or "after restart", greeting.text)
local ResKitUtil = Host.ResKitUtil
local content = ResKitUtil.IsCandy and ResKitUtil.LoadResConfig(ResKitUtil.CandyPath) or ResKitUtil.LoadResConfig()
Log.I("[Demo] content {0} from the {1} folder", content.version, ResKitUtil.IsCandy and "candy" or "shipped")
Log.I("[Demo] platform {0}, screen {1}x{2}, data in {3}", platformName(Engine.Application.platform),
      Engine.Screen.width, Engine.Screen.height, Engine.Application.persistentDataPath)

-- The platform services: native messages (Lua chunks) reach the scripts from now on, and the
-- device facts come from the native side on Android and from fixed defaults elsewhere.
local SDK = Host.Zef.SDKBridge
SDK.CreateSDKMessenger()
function onNativeMessage(text)
    Log.I("[Demo] native message: {0}", text)
end
local device = SDK.Instance.nativeManager
Log.I("[Demo] device: language {0}, country {1}, tourist id '{2}', {3} MB free, network {4}",
      device:GetSystemLanguage(), device:GetNetworkCountryIso(), device:GetTouristID(),
      device:getPhoneFreeSize(), device:IsNetAvailable() and "up" or "down")

-- The deal-seed library, started with the game's three hooks.
local Seed = Host.SolitaireSeed
local seedFiles = Host.ResLoader.New()
Seed.SeedSystem.GetConstantFunc = function(key)
    if key == "seed_computer" then return "1|3-0;70;30;0|10-0;40;40;20" end
    return ""
end
Seed.SeedSystem.LoadTextFileFunc = function(fileName)
    return seedFiles:LoadJsonSync(fileName .. ".json") or ""
end
Seed.SeedSystem.TaEventFunc = function(eventName, json)
    SDK.Instance.analyticManager:OnEvent(eventName, json)
end
Seed.SeedSystem.Init()
local configured = Seed.SeedSystem.GetSeed(Seed.EGameType.Normal, Seed.EDraw.Draw3, 0)
Log.I("[Demo] configured deal: {0}", configured ~= "" and configured or "(none: the configuration did not load)")
local dealSeven = Seed.SeedSystem.RandomSeed(7)
Log.I("[Demo] numbered deal 7: {0}", dealSeven)

-- The test modes: `-- --rules-test` runs the game's rule tests, `-- --solver-test` proves
-- every configured deal winnable, `-- --table-test --deal ID` the play-through on the table
-- screen, `-- --flow-test` the screens in turn and `-- --screens-test` the loading and
-- settings screens (these three with their input scripts), `-- --layout-test --deal ID` the
-- table's layout for the screen and after it turns; they quit with the failures.
-- `-- --table-input` prints the table's input script (tests/demo/table.input.json) and quits.
local TEST_DEAL = 25  -- a numbered deal the demo's player wins with draw one
local TABLE_DEAL = "demo07"  -- a configured deal the demo's player wins with draw one
local SOLVER_LIMIT = 20000  -- the tables the solver may look at for each configured deal
local testModes = { ["--rules-test"] = true, ["--table-test"] = true, ["--flow-test"] = true, ["--table-input"] = true,
                    ["--screens-test"] = true, ["--solver-test"] = true, ["--layout-test"] = true }
local testMode
local interactive = Engine.Application.hasWindow
for _, arg in ipairs(Engine.Application.commandLineArgs) do
    if testModes[arg] then testMode = arg end
    if arg == "--play" then interactive = true end
end
-- `-- --deal ID` plays a configured deal, `-- --seed N [--draw 3]` a numbered deal.
local chosen, choiceError = require('klondike.deals').FromArgs(Engine.Application.commandLineArgs)
if chosen then interactive = true end
if choiceError then
    Log.E("[Demo] {0}", choiceError)
    interactive, testMode = false, nil
    Engine.Application.Quit(2)
end

-- The headless game: the demo's own player plays the configured deal by the rules of
-- klondike.model. Starting it reports the "g_seed" event through the analytics hook, and its
-- end goes to the play history with the result and the move count.
local seedId = configured:match('"seedId":"([^"]*)"')
if seedId and firstLoad and not interactive and not choiceError then
    local game = Klondike.FromDealDocument(configured, 3)
    Seed.SeedSystem.PlaySeed(seedId)
    local result = Autoplay.Play(game) and "win" or "lose"
    Seed.SeedSystem.OnGameEnd(result, game.moves, 0)
    Log.I("[Demo] scripted game of deal {0}, draw three: {1} in {2} moves, foundations {3}",
          seedId, result, game.moves, game:FoundationCounts())
end

-- Button clicks play their sound through here (the host calls AudioManager:playEffect),
-- unless the settings switched the sound off.
AudioManager = {}
function AudioManager:playEffect(name)
    if not require('klondike.settings').SoundOn() then return end
    Log.I("[Demo] sound {0}", name)
end

GameManager = {}
function GameManager:restart()
    Log.I("[Demo] GameManager:restart")
end

Application = {}
local frames = 0
local restartAsked = false

local updateUrl = update.AddressFromArgs(Engine.Application.commandLineArgs)
local flow, screenTest, restartForUpdate
local updating = updateUrl ~= nil
if updating then
    update.Fetch(updateUrl, function(downloaded, message)
        updating = downloaded  -- a downloaded update keeps the game up until the restart
        Log.I("[Demo] update: {0}", message)
        restartForUpdate = downloaded
    end)
end

-- A downloaded update restarts the game at once, or, when the player sees the screens, once
-- the start screen has been showing for UPDATE_SHOWN_SECONDS: the old content is seen first,
-- and no game in play is cut short.
local UPDATE_SHOWN_SECONDS = 1
local function restartWhenSeen()
    if not restartForUpdate or (flow and flow:StartShownFor() < UPDATE_SHOWN_SECONDS) then return end
    restartForUpdate = false
    Host.LuaManager.RestartGame()
end
if testMode == "--table-test" then
    flow, screenTest = require('klondike.tests').StartTable(chosen)
elseif testMode == "--layout-test" then
    flow, screenTest = require('klondike.tests').StartLayout(chosen)
elseif testMode == "--flow-test" then
    flow, screenTest = require('klondike.tests').StartFlow()
elseif testMode == "--screens-test" then
    flow, screenTest = require('demo.screens.tests').Start()
elseif interactive then
    flow = require('klondike.flow').Open(chosen)
end
local stepScreen = not (interactive or testMode or choiceError) and screen.Show(dealSeven)
if testMode == "--table-input" then
    io.write(require('klondike.tests').TableInput(TABLE_DEAL))
    Engine.Application.Quit(0)
end

function Application:update(dt)
    if testMode == "--rules-test" then
        testMode = nil
        Engine.Application.Quit(require('klondike.tests').Run(TEST_DEAL))
        return
    end
    if testMode == "--solver-test" then
        testMode = nil
        Engine.Application.Quit(require('klondike.tests').RunSolver(SOLVER_LIMIT))
        return
    end
    if flow then flow:Tick(dt) end
    restartWhenSeen()
    if screenTest then
        local failures = screenTest(Engine.Time.frameCount)
        if failures then
            screenTest = nil
            Engine.Application.Quit(failures)
        end
        return
    end
    if interactive or testMode or choiceError then return end  -- the game is played until the window closes
    frames = frames + 1
    local now = Engine.Time.time
    stepScreen(now - loadedAt)
    if frames % 60 == 0 then
        Log.I("[Demo] frame {0}: {1} s of play", Engine.Time.frameCount, math.floor(now + 0.5))
    end
    if firstLoad and not updateUrl and not restartAsked and now >= 3 then
        restartAsked = true
        Log.I("[Demo] asking for a soft restart")
        Host.LuaManager.RestartGame()
    end
    if now - loadedAt >= 10 and not updating then
        Log.I("[Demo] ten seconds are up, quitting")
        Engine.Application.Quit(0)
    end
end

function Application:lateUpdate(dt) end
function Application:onSizeChange()
    Log.I("[Demo] screen is now {0}x{1}", Engine.Screen.width, Engine.Screen.height)
    if flow then flow:Resize() end
end
function Application:onKeyBack()
    Log.I("[Demo] back key")
    if flow then flow:Back() end
end
function Application:onEnterBackground() Log.I("[Demo] paused") end
function Application:onEnterForeground() Log.I("[Demo] resumed") end
