-- Builds a rope, a vine and a Bezier animation from the scripts, runs them for a second of
-- frames and checks where their points ended; also touches the helper faces once each.
-- Quits with 0 only when every check holds.
local Engine = Host.Engine
local failures = 0

local function check(condition, what)
    if not condition then
        failures = failures + 1
        Engine.Log.Error("check failed: " .. what)
    end
end

local function near(a, b, what)
    check(math.abs(a - b) < 1e-4, what .. " (" .. tostring(a) .. " vs " .. tostring(b) .. ")")
end

local function object(name, x, y, parent)
    local made = Engine.GameObject.New(name, parent)
    made.transform.position = Engine.Vector3.New(x, y, 0)
    return made
end

local function drawnObject(name)
    local made = Engine.GameObject.New(name)
    made:AddComponent("MeshFilter")
    made:AddComponent("MeshRenderer")
    return made
end

-- The rope: 8 points between (-2, 1) and (2, 1).
local ropeStart, ropeEnd = object("ropeStart", -2, 1), object("ropeEnd", 2, 1)
local rope = drawnObject("rope"):AddComponent("RopeBridge")
rope.segmentLength = 8
rope:init(ropeStart.transform, ropeEnd.transform)
check(#rope.ropeSegments == 8, "the rope has its points")

-- The vine: from (0, 0) to (3, 0).
local vineStart, vineEnd = object("vineStart", 0, 0), object("vineEnd", 3, 0)
local vine = drawnObject("vine"):AddComponent("TengManLogic")
vine:init(vineStart.transform, vineEnd.transform)
check(#vine.ropeSegments == 2, "the vine starts with two points")

-- The curve and an object that follows it once, in one second.
local curveObject = Engine.GameObject.New("curve")
local curve = curveObject:AddComponent("BezierAnimation")
curve.beginPoint = object("p0", 0, 0, curveObject).transform
curve.beginControl = object("p1", 0, 4, curveObject).transform
curve.endControl = object("p2", 4, 4, curveObject).transform
curve.endPoint = object("p3", 4, 0, curveObject).transform
local middle = curve:GetBezier(0.5)
near(middle.x, 2, "curve middle x")
near(middle.y, 3, "curve middle y")
local mover = Engine.GameObject.New("mover")
mover:SetActive(false)
local demo = mover:AddComponent("BezierAnimationDemo")
demo.IsLoop = false
demo.bezierAnimation = curve
mover:SetActive(true)

local points = Host.Zef.BezierLineTool.GetDrawBezirPoints({Engine.Vector3.New(0, 0, 0), Engine.Vector3.New(1, 1, 0)}, 4)
check(#points == 6, "sampled points: section + 2")

-- The helpers, once each.
local data = Engine.Application.persistentDataPath .. "/effects"
Host.FileExplore.createDir(data)
local saved = {name = "deal", score = 12.5, cards = {1, 2, 3}}
check(Host.SerializeHelper.SerializeBinary(data .. "/save.bin", saved), "binary save")
local loaded = Host.SerializeHelper.DeserializeBinary(data .. "/save.bin")
check(loaded.name == "deal" and loaded.score == 12.5 and loaded.cards[3] == 3, "binary round trip")
check(Host.SerializeHelper.SerializeXML(data .. "/save.xml", saved), "xml save")
check(Host.SerializeHelper.DeserializeXML(data .. "/save.xml").cards[2] == 2, "xml round trip")
check(Host.SerializeHelper.DeserializeBinary(data .. "/none.bin") == nil, "missing binary file gives nil")
check(#Host.FileExplore.getFiles(data, false) == 2, "two files saved")
check(Host.FileExplore.getFiles(data .. "/missing", true) == nil, "missing folder lists nothing")
check(#Host.Zef.TimeTool.GetTodayKey() == 8 and #Host.Zef.TimeTool.GetMonthKey() == 6, "date keys")
check(Host.Zef.TimeTool.TimeStamp2Date(Host.Zef.TimeTool.GetTodayTime()).hour == 0, "today starts at midnight")
check(Host.ReflectionTool.GetObjectFieldValue(rope, "segmentLength") == 8, "reflection reads a field")
check(Host.ReflectionTool.GetObjectFieldValue(rope, "noSuchField") == nil, "reflection of a missing field")
Host.ReflectionTool.SetObjectFieldValue(rope, "lineWidth", 0.2)
near(rope.lineWidth, 0.2, "reflection writes a field")
check(type(Host.Platform.IsAndroid) == "boolean", "platform flags")
check(Host.DebugNotchScreenUtils.GetTopNotchSize().x == 300, "notch size")
local Layout = Host.Zef.DebugGuiLayout
local drawn = false
local rect = Layout.Window(7, Engine.Rect.New(0, 0, 200, 100),
    function(id)
        drawn = id == 7
        check(Layout.Button("Deal", {Layout.Width(120), Layout.ExpandWidth(true)}) == false, "an unpressed button")
        check(Layout.Toolbar(1, {"One", "Two"}) == 1, "a toolbar keeps its selection")
        Host.Zef.DebugGui.DragWindow(Host.DebugNotchScreenUtils.GetSafeArea())
    end, "Debug")
check(drawn and rect.width == 200, "a debug window draws through its callback")

Application = {}
local frames = 0
function Application:update(dt)
    frames = frames + 1
    if frames == 90 then
        local segments = rope.ropeSegments
        local first, last = segments[1].posNow, segments[8].posNow
        near(first.x, -2, "rope start x") near(first.y, 1, "rope start y")
        near(last.x, 2, "rope end x") near(last.y, 1, "rope end y")
        for i = 2, 7 do
            check(segments[i].posNow.y < 1, "rope point " .. i .. " hangs below the anchors")
            check(segments[i].posNow.x > segments[i - 1].posNow.x,
                "rope point " .. i .. " lies right of the one before")
        end
        near(rope.ropeLen, 4, "rest length follows the still anchors")
        check(rope.meshFilter.mesh.vertexCount == 16, "two ribbon vertices per rope point")

        check(#vine.ropeSegments == 12, "the vine has grown all 12 points")
        local tip = vine.ropeSegments[12].posNow
        near(tip.x, 3, "vine tip x") near(tip.y, 0, "vine tip y")
        check(vine.fadeTimes == 0, "the vine has faded")
        near(vine.meshRender.sharedMaterial.color.a, 0, "the faded vine is invisible")

        local at = mover.transform.position
        near(at.x, 4, "mover reached the curve's end x") near(at.y, 0, "mover reached the curve's end y")
        check(not curveObject.activeSelf, "the curve's own object is switched off at run time")
        Engine.Application.Quit(failures)
    end
end
function Application:lateUpdate(dt) end
