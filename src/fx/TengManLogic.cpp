/*
 * Plays a vine through three stages, each opening the next by a flag or a spent counter. init
 * samples the whole curve at once, and Grow then reveals it point by point through updateEndPos.
 * Update calls Grow, Pause and Fade in that order, so a stage that opens is entered in the same
 * frame. The ribbon is redrawn each frame, even when no stage ticks.
 */
#include "fx/TengManLogic.h"

#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "fx/BezierLineTool.h"

namespace zef {

using engine::Vector3;

namespace {

constexpr float kTick = 0.02f;
constexpr int kCurveSections = 10;

engine::Color White(float alpha) { return {1, 1, 1, alpha}; }

}  // namespace

engine::Transform* TengManLogic::MakeMarker(const char* name, engine::Transform& anchor) {
    engine::GameObject* marker = gameObject()->world().CreateGameObject(name, gameObject());
    marker->transform().SetPosition(anchor.position());
    return &marker->transform();
}

void TengManLogic::init(engine::Transform* startTrans, engine::Transform* endTrans) {
    PrepareRenderer(startTrans, endTrans);

    // The vine works on markers of its own because its end point travels along the curve; the
    // caller's anchors must not move with it.
    startPoint = MakeMarker("startPoint", *startTrans);
    initStartPos = startPoint->position();
    endPoint = MakeMarker("endPoint", *endTrans);
    // Read before the marker is sent back to the start, since the curve below needs the real end.
    initEndPos = endPoint->position();
    endPoint->SetPosition(initStartPos);
    lastStartPos = startPoint->position();
    lastEndPos = endPoint->position();
    ropeSegLen = ropeLen / static_cast<float>(segmentLength);

    const Vector3 s = initStartPos, e = initEndPos;
    bezierPoints = *BezierLineTool::GetDrawBezirPoints({s, {s.x, s.y - 0.5f, 0}, {e.x, e.y - 0.5f, 0}, e},
                                                       kCurveSections);
    updateEndPos(0);
    // Two points are the least the ribbon can be drawn through.
    updateEndPos(0);
    isInit = true;
}

void TengManLogic::updateEndPos(float) {
    // The number of placed points is also the index of the next curve point. Once the curve is
    // used up, further calls do nothing.
    const std::size_t placed = ropeSegments.size();
    if (placed >= bezierPoints.size() || !endPoint) return;
    endPoint->SetPosition(bezierPoints[placed]);
    const Vector3 at = endPoint->position();
    ropeSegments.emplace_back(engine::Vector2{at.x, at.y});
}

void TengManLogic::setSortingLayerAndOrder(const std::string& sortingLayer, int order) {
    if (!meshRender) return;
    meshRender->SetSortingOrder(order);
    meshRender->SetSortingLayerName(sortingLayer);
}

void TengManLogic::Update() {
    if (!isInit || !startPoint || !endPoint) return;
    const float dt = engine::Time::deltaTime();
    Grow(dt);
    Pause(dt);
    Fade(dt);
    DrawRibbon();
    FollowEnds();
    if (newMat) newMat->SetColor(White(Distance(startPoint->position(), endPoint->position()) > kTick ? 1.0f : 0.0f));
}

void TengManLogic::Grow(float dt) {
    if (updateTimes <= 0) {
        isStartDelay = true;
        return;
    }
    timeCount += dt;
    if (timeCount >= kTick) {
        // The surplus is dropped, not carried over: frames of 0.016 s tick on every second frame,
        // so ten ticks take 0.32 s.
        timeCount = 0;
        updateEndPos(dt);
        --updateTimes;
    }
}

void TengManLogic::Pause(float dt) {
    if (!isStartDelay) return;
    if (fadeDelay <= 0) {
        isStartFade = true;
        return;
    }
    fadeDelayCount += dt;
    // This clock compares at double precision: a tick of exactly 0.02f (a hair below 0.02)
    // does not reach it.
    if (static_cast<double>(fadeDelayCount) >= 0.02) {
        --fadeDelay;
        fadeDelayCount = 0;
    }
}

void TengManLogic::Fade(float dt) {
    if (!isStartFade || fadeTimes <= 0) return;
    fadeTimeCount += dt;
    if (fadeTimeCount < kTick) return;
    --fadeTimes;
    fadeTimeCount = 0;
    if (!meshRender) return;
    if (auto own = meshRender->material()) {
        // The count is already lowered, so alpha runs 5/6, 4/6 and so on down to 0. The divisor
        // matches the default fadeTimes of 6 and has to change with it.
        own->SetColor(White(static_cast<float>(fadeTimes) * (1.0f / 6.0f)));
    }
}

}  // namespace zef
