/*
 * Publishes the effect components and curve functions to Lua scripts through a binding registry.
 * RegisterFxExports runs three groups: ropes, curves and ambient effects. Within a group, a shared
 * base is registered before the classes derived from it. Plain members go through Field, while
 * references to scene objects go through RefField, which hands scripts the object and not the
 * wrapper. Scripts use the name strings, so a member renamed in C++ has to keep its string here.
 */
#include "fx/FxExports.h"

#include <optional>
#include <string>

#include "fx/AutoRotation.h"
#include "fx/BezierAnimation.h"
#include "fx/BezierLineTool.h"
#include "fx/CullShadow.h"
#include "fx/MoveLightControl.h"
#include "fx/RopeBridge.h"
#include "fx/TengManLogic.h"
#include "lua/exports/EngineExports.h"

namespace zef {
namespace {

using engine::SceneRef;
using engine::Transform;

// A reference field, read as the object (nil once it is gone) and written with one.
template <typename C, typename T>
void RefField(lua::ClassBuilder<C>& builder, std::string name, SceneRef<T> C::*member) {
    // The member pointer is captured by value because the accessors outlive this call. C is
    // deduced from both the builder and the member, so the member has to be declared in C itself:
    // a pointer to an inherited one names the base class and the deduction fails. That is why each
    // class registers its own references.
    builder.Property(
        std::move(name), [member](const C& self) { return (self.*member).get(); },
        [member](C& self, T* value) { self.*member = value; });
}

void RegisterRopes(lua::BindingRegistry& registry) {
    // A constructor has no address to pass, so a lambda wraps it as New.
    registry.Class<RopeSegment>("", "RopeSegment")
        .Static("New", [](engine::Vector2 position) { return RopeSegment(position); })
        .Describe("A point at rest at position", {"position"})
        .Field("posNow", &RopeSegment::posNow)
        .Field("posOld", &RopeSegment::posOld);
    // Not addable by name, unlike the two ropes below that name it as their base. The builder is
    // kept in a variable because RefField is a free function returning nothing, so a call chain
    // cannot run through it.
    auto rope = registry.Class<RopeComponent>("", "RopeComponent").Base<engine::Behaviour>();
    RefField(rope, "startPoint", &RopeComponent::startPoint);
    RefField(rope, "endPoint", &RopeComponent::endPoint);
    RefField(rope, "meshFilter", &RopeComponent::meshFilter);
    RefField(rope, "meshRender", &RopeComponent::meshRender);
    // ropeLen, ropeSegLen and segmentLength belong together. setRopeLen and setSegCount renew
    // ropeSegLen as well, while writing one field leaves the others as they were. With
    // segmentLength 5, setRopeLen(10) makes ropeSegLen 2.
    rope.Field("mat", &RopeComponent::mat)
        .Field("newMat", &RopeComponent::newMat)
        .Field("ropeSprite", &RopeComponent::ropeSprite)
        .Field("sortingOrder", &RopeComponent::sortingOrder)
        .Field("ropeSegments", &RopeComponent::ropeSegments)
        .Field("ropeLen", &RopeComponent::ropeLen)
        .Field("ropeSegLen", &RopeComponent::ropeSegLen)
        .Field("segmentLength", &RopeComponent::segmentLength)
        .Field("lineWidth", &RopeComponent::lineWidth)
        .Field("damping", &RopeComponent::damping)
        .Field("lastStartPos", &RopeComponent::lastStartPos)
        .Field("lastEndPos", &RopeComponent::lastEndPos)
        .Field("isInit", &RopeComponent::isInit)
        .Method("setRopeLen", &RopeComponent::setRopeLen)
        .Describe("Sets ropeLen, and ropeSegLen to len / segmentLength", {"len"})
        .Method("setSegCount", &RopeComponent::setSegCount)
        .Describe("Sets segmentLength and ropeSegLen; the points are rebuilt only by updateRopePos",
                  {"count"})
        .Method("setDamping", &RopeComponent::setDamping)
        .Describe("The number of constraint passes per physics step", {"damping"})
        .Method("setBridgeTransform", &RopeComponent::setBridgeTransform)
        .Describe("Replaces both anchors", {"startTrans", "endTrans"});

    auto bridge = registry.Class<RopeBridge>("", "RopeBridge")
        .AddableByName().Base<RopeComponent>();
    // init and setSortingLayerAndOrder are registered by each rope class for itself, since the
    // work differs: the sorting call here acts on a sorting group, the vine's on its renderer.
    bridge.Method("init", &RopeBridge::init)
        .Describe("Hangs the rope between the two anchors and starts it", {"startTrans", "endTrans"})
        .Method("setSortingLayerAndOrder", &RopeBridge::setSortingLayerAndOrder)
        .Describe("Puts the rope's object in a sorting group of that layer and order",
                  {"sortingLayer", "sortingOrder"});
    RefField(bridge, "leftSprite", &RopeBridge::leftSprite);
    RefField(bridge, "rightSprite", &RopeBridge::rightSprite);
    // After setSegCount a script has to call updateRopePos before the points match the new count;
    // that call also puts the rope back at rest between its anchors.
    bridge.Field("redSprite", &RopeBridge::redSprite)
        .Field("greenSprite", &RopeBridge::greenSprite)
        .Method("updateRopePos", &RopeBridge::updateRopePos)
        .Describe("Lays the points out afresh from the start anchor to the end anchor, at rest")
        .Static("AddSortingGroup", &RopeBridge::AddSortingGroup)
        .Describe(
            "The target's sorting group, added when missing, enabled with that layer and order; nil "
            "without a target",
            {"target", "layerName", "sortingOrder"});

    auto vine = registry.Class<TengManLogic>("", "TengManLogic")
        .AddableByName().Base<RopeComponent>();
    vine.Method("init", &TengManLogic::init)
        .Describe("Starts the vine growing from one anchor to the other", {"startTrans", "endTrans"})
        .Method("setSortingLayerAndOrder", &TengManLogic::setSortingLayerAndOrder)
        .Describe("Sets the sorting layer and order of the vine's renderer",
                  {"sortingLayer", "sortingOrder"});
    // Each updateEndPos call advances by one curve point whatever dt is, so the number of calls
    // sets the pace, not the time passed in.
    vine.Field("initStartPos", &TengManLogic::initStartPos)
        .Field("initEndPos", &TengManLogic::initEndPos)
        .Field("bezierPoints", &TengManLogic::bezierPoints)
        .Field("timeCount", &TengManLogic::timeCount)
        .Field("updateTimes", &TengManLogic::updateTimes)
        .Field("fadeTimes", &TengManLogic::fadeTimes)
        .Field("fadeTimeCount", &TengManLogic::fadeTimeCount)
        .Field("isStartFade", &TengManLogic::isStartFade)
        .Field("fadeDelay", &TengManLogic::fadeDelay)
        .Field("fadeDelayCount", &TengManLogic::fadeDelayCount)
        .Field("isStartDelay", &TengManLogic::isStartDelay)
        .Method("updateEndPos", &TengManLogic::updateEndPos)
        .Describe("Moves the end marker on to the next curve point and adds it; dt is not used", {"dt"});
}

void RegisterBezier(lua::BindingRegistry& registry) {
    // CalculateP takes nj from the script and does not compare it with n, so CalculateJ(n) comes
    // first: 4 points need n = 3 and nj = 6. GetDrawBezirPoints does this itself and returns 12
    // points for a section of 10.
    registry.Class<BezierLineTool>("Zef", "BezierLineTool")
        .Static("CalculateJ", &BezierLineTool::CalculateJ)
        .Describe("v! in 32-bit integers (1 for v <= 0)", {"v"})
        .Static("CalculateP", &BezierLineTool::CalculateP)
        .Describe("The point at tt of the degree-n curve over the points, with nj = n!",
                  {"n", "nj", "tt", "points"})
        .Static("GetDrawBezirPoints", &BezierLineTool::GetDrawBezirPoints)
        .Describe(
            "section + 2 points along the curve, the last control point twice; nil for fewer than 2 points; "
            "section is 0 to 1000000",
            {"points", "section"})
        .Static("GetDistance", &BezierLineTool::GetDistance)
        .Describe("The length of the polyline through the points", {"points"})
        .Static("GetCorssControl", &BezierLineTool::GetCorssControl)
        .Describe("A control point that bows the segment a-b by t, across it in the x-y plane",
                  {"a", "b", "t"});
    auto curve = registry.Class<BezierAnimation>("", "BezierAnimation")
        .AddableByName().Base<engine::Behaviour>();
    // A script sets all four before calling GetBezier, which throws std::logic_error for a missing
    // one. GetBeziers with a count of 2 or less reads only beginPoint and endPoint.
    RefField(curve, "beginPoint", &BezierAnimation::beginPoint);
    RefField(curve, "beginControl", &BezierAnimation::beginControl);
    RefField(curve, "endPoint", &BezierAnimation::endPoint);
    RefField(curve, "endControl", &BezierAnimation::endControl);
    // timeCurve and Time are used by the demo component's tween. GetBezier ignores them: its t
    // goes into the curve uneased.
    curve.Field("timeCurve", &BezierAnimation::timeCurve)
        .Field("Time", &BezierAnimation::Time)
        .Method("GetBezier", &BezierAnimation::GetBezier)
        .Describe("The point of the cubic curve at t", {"t"})
        .Method("GetBeziers", &BezierAnimation::GetBeziers)
        .Describe(
            "count points along the curve, from the start object to the end object; 2 or less gives "
            "just those two; at most 1000000",
            {"count"});
    auto demo = registry.Class<BezierAnimationDemo>("", "BezierAnimationDemo")
        .AddableByName().Base<engine::Behaviour>();
    // This reference and IsLoop are read in OnEnable only. If the reference is empty at that
    // moment nothing plays, and a later change waits for the next enable.
    RefField(demo, "bezierAnimation", &BezierAnimationDemo::bezierAnimation);
    demo.Field("IsLoop", &BezierAnimationDemo::IsLoop);
}

void RegisterAmbient(lua::BindingRegistry& registry) {
    // Both fields are read in each Update, so a script's change counts from the next one. Clearing
    // running pauses the turn and keeps the rotation reached.
    registry.Class<AutoRotation>("", "AutoRotation")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("EulerAngleSpeed", &AutoRotation::EulerAngleSpeed)
        .Field("running", &AutoRotation::running);
    // These speeds are ints, so scripts can set whole degrees per second only: 90 at a frame time
    // of 0.02 s turns 1.8 degrees in that frame.
    registry.Class<RotateObject>("", "RotateObject")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("xSpeed", &RotateObject::xSpeed)
        .Field("ySpeed", &RotateObject::ySpeed)
        .Field("zSpeed", &RotateObject::zSpeed);
    // Unlike the two classes above, this one reads its fields once, in Start, so scripts set them
    // before it runs.
    registry.Class<ForeverRotation>("Zef", "ForeverRotation")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("delayTime", &ForeverRotation::delayTime)
        .Field("time", &ForeverRotation::time)
        .Field("rotationNum", &ForeverRotation::rotationNum);
    // A shared base again, not addable by name. The string "curve" is registered twice, as a value
    // of type1 and as a field; the two are separate entries.
    registry.Class<LightSweep>("", "LightSweep")
        .Base<engine::Behaviour>()
        .Enum<LightSweepMode>("type1", {{"curve", LightSweepMode::curve}, {"animation", LightSweepMode::animation}})
        .Field("m_type", &LightSweep::m_type)
        .Field("curve", &LightSweep::curve)
        .Field("ani", &LightSweep::ani);
    registry.Class<MoveLightControl4>("", "MoveLightControl4")
        .AddableByName().Base<LightSweep>().Field("time", &MoveLightControl4::time);
    // Adds no entries of its own: m_type, curve and ani come from LightSweep.
    registry.Class<MoveLightControlB1>("", "MoveLightControlB1")
        .AddableByName().Base<LightSweep>();
    registry.Class<MoveLightB1>("", "MoveLightB1")
        .AddableByName().Base<LightSweep>().Field("mat", &MoveLightB1::mat);
    auto shadow = registry.Class<CullShadow>("", "CullShadow")
        .AddableByName().Base<engine::Behaviour>();
    // Awake overwrites this with the sprite renderer of the component's own object, so a script's
    // choice holds only when made after Awake.
    RefField(shadow, "render", &CullShadow::render);
    // A larger value makes the shadow fade more slowly: at a parent z of -1.5, 3 gives alpha 0.2
    // and 6 gives 0.3.
    shadow.Field("maxShadowDis", &CullShadow::maxShadowDis);
    auto cameraLogic =
        registry.Class<CameraRenderTextureLogic>("", "CameraRenderTextureLogic")
        .AddableByName().Base<engine::Behaviour>();
    // Both targets are used once, in Start, and only when both are set, so scripts assign them
    // before then; a later change is not passed on to the camera.
    RefField(cameraLogic, "targetCamera", &CameraRenderTextureLogic::targetCamera);
    cameraLogic.Field("targetTexture", &CameraRenderTextureLogic::targetTexture);
}

}  // namespace

// The one entry point of these bindings. No class names a base from another group, so the three
// calls do not rely on each other's registrations.
void RegisterFxExports(lua::BindingRegistry& registry) {
    RegisterRopes(registry);
    RegisterBezier(registry);
    RegisterAmbient(registry);
}

}  // namespace zef
