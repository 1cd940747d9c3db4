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
    builder.Property(
        std::move(name), [member](const C& self) { return (self.*member).get(); },
        [member](C& self, T* value) { self.*member = value; });
}

template <typename C>
void RopeMethods(lua::ClassBuilder<C>& builder) {
    builder.Method("init", &C::init).Method("setSortingLayerAndOrder", &C::setSortingLayerAndOrder);
}

void RegisterRopes(lua::BindingRegistry& registry) {
    registry.Class<RopeSegment>("", "RopeSegment")
        .Static("New", [](engine::Vector2 position) { return RopeSegment(position); })
        .Field("posNow", &RopeSegment::posNow)
        .Field("posOld", &RopeSegment::posOld);
    auto rope = registry.Class<RopeComponent>("", "RopeComponent").Base<engine::Behaviour>();
    RefField(rope, "startPoint", &RopeComponent::startPoint);
    RefField(rope, "endPoint", &RopeComponent::endPoint);
    RefField(rope, "meshFilter", &RopeComponent::meshFilter);
    RefField(rope, "meshRender", &RopeComponent::meshRender);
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
        .Method("setSegCount", &RopeComponent::setSegCount)
        .Method("setDamping", &RopeComponent::setDamping)
        .Method("setBridgeTransform", &RopeComponent::setBridgeTransform);

    auto bridge = registry.Class<RopeBridge>("", "RopeBridge")
        .AddableByName().Base<RopeComponent>();
    RopeMethods(bridge);
    RefField(bridge, "leftSprite", &RopeBridge::leftSprite);
    RefField(bridge, "rightSprite", &RopeBridge::rightSprite);
    bridge.Field("redSprite", &RopeBridge::redSprite)
        .Field("greenSprite", &RopeBridge::greenSprite)
        .Method("updateRopePos", &RopeBridge::updateRopePos)
        .Static("AddSortingGroup", &RopeBridge::AddSortingGroup);

    auto vine = registry.Class<TengManLogic>("", "TengManLogic")
        .AddableByName().Base<RopeComponent>();
    RopeMethods(vine);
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
        .Method("updateEndPos", &TengManLogic::updateEndPos);
}

void RegisterBezier(lua::BindingRegistry& registry) {
    registry.Class<BezierLineTool>("Zef", "BezierLineTool")
        .Static("CalculateJ", &BezierLineTool::CalculateJ)
        .Static("CalculateP", &BezierLineTool::CalculateP)
        .Static("GetDrawBezirPoints", &BezierLineTool::GetDrawBezirPoints)
        .Static("GetDistance", &BezierLineTool::GetDistance)
        .Static("GetCorssControl", &BezierLineTool::GetCorssControl);
    auto curve = registry.Class<BezierAnimation>("", "BezierAnimation")
        .AddableByName().Base<engine::Behaviour>();
    RefField(curve, "beginPoint", &BezierAnimation::beginPoint);
    RefField(curve, "beginControl", &BezierAnimation::beginControl);
    RefField(curve, "endPoint", &BezierAnimation::endPoint);
    RefField(curve, "endControl", &BezierAnimation::endControl);
    curve.Field("timeCurve", &BezierAnimation::timeCurve)
        .Field("Time", &BezierAnimation::Time)
        .Method("GetBezier", &BezierAnimation::GetBezier)
        .Method("GetBeziers", &BezierAnimation::GetBeziers);
    auto demo = registry.Class<BezierAnimationDemo>("", "BezierAnimationDemo")
        .AddableByName().Base<engine::Behaviour>();
    RefField(demo, "bezierAnimation", &BezierAnimationDemo::bezierAnimation);
    demo.Field("IsLoop", &BezierAnimationDemo::IsLoop);
}

void RegisterAmbient(lua::BindingRegistry& registry) {
    registry.Class<AutoRotation>("", "AutoRotation")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("EulerAngleSpeed", &AutoRotation::EulerAngleSpeed)
        .Field("running", &AutoRotation::running);
    registry.Class<RotateObject>("", "RotateObject")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("xSpeed", &RotateObject::xSpeed)
        .Field("ySpeed", &RotateObject::ySpeed)
        .Field("zSpeed", &RotateObject::zSpeed);
    registry.Class<ForeverRotation>("Zef", "ForeverRotation")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("delayTime", &ForeverRotation::delayTime)
        .Field("time", &ForeverRotation::time)
        .Field("rotationNum", &ForeverRotation::rotationNum);
    registry.Class<LightSweep>("", "LightSweep")
        .Base<engine::Behaviour>()
        .Enum<LightSweepMode>("type1", {{"curve", LightSweepMode::curve}, {"animation", LightSweepMode::animation}})
        .Field("m_type", &LightSweep::m_type)
        .Field("curve", &LightSweep::curve)
        .Field("ani", &LightSweep::ani);
    registry.Class<MoveLightControl4>("", "MoveLightControl4")
        .AddableByName().Base<LightSweep>().Field("time", &MoveLightControl4::time);
    registry.Class<MoveLightControlB1>("", "MoveLightControlB1")
        .AddableByName().Base<LightSweep>();
    registry.Class<MoveLightB1>("", "MoveLightB1")
        .AddableByName().Base<LightSweep>().Field("mat", &MoveLightB1::mat);
    auto shadow = registry.Class<CullShadow>("", "CullShadow")
        .AddableByName().Base<engine::Behaviour>();
    RefField(shadow, "render", &CullShadow::render);
    shadow.Field("maxShadowDis", &CullShadow::maxShadowDis);
    auto cameraLogic =
        registry.Class<CameraRenderTextureLogic>("", "CameraRenderTextureLogic")
        .AddableByName().Base<engine::Behaviour>();
    RefField(cameraLogic, "targetCamera", &CameraRenderTextureLogic::targetCamera);
    cameraLogic.Field("targetTexture", &CameraRenderTextureLogic::targetTexture);
}

}  // namespace

void RegisterFxExports(lua::BindingRegistry& registry) {
    RegisterRopes(registry);
    RegisterBezier(registry);
    RegisterAmbient(registry);
}

}  // namespace zef
