/*
 * Runs a hanging rope in two parts that share the points and the rest length. init lays the points
 * and sets isInit last, and both FixedUpdate and Update do nothing before that. The fixed step
 * moves the points and corrects their spacing towards ropeSegLen. The frame update draws what the
 * last step left, then lets FollowEnds set ropeSegLen for the steps to come.
 */
#include "fx/RopeBridge.h"

#include <algorithm>

#include "engine/loop/Time.h"

namespace zef {

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

}  // namespace

void RopeBridge::init(engine::Transform* start, engine::Transform* end) {
    // Goes first because it throws on a missing anchor or renderer, before init changes any field
    // itself.
    PrepareRenderer(start, end);
    startPoint = start;
    endPoint = end;
    lastStartPos = start->position();
    lastEndPos = end->position();
    ropeSegLen = ropeLen / static_cast<float>(segmentLength);
    updateRopePos();
    isInit = true;
}

void RopeBridge::updateRopePos() {
    ropeSegments.clear();
    if (!startPoint || !endPoint) return;
    const Vector3 s = startPoint->position(), e = endPoint->position();
    float y = s.y;
    for (int i = 0; i < segmentLength; ++i) {
        const float t = segmentLength > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(segmentLength - 1), 0.0f, 1.0f) : 0.0f;
        // The sag below the straight line is i * ropeSegLen * (1 - t), so it vanishes at both
        // ends. With 35 points and a length of 3, point 17 has t = 0.5 and hangs 17 * 0.0857 *
        // 0.5, about 0.73, below the line.
        ropeSegments.emplace_back(Vector2{s.x + (e.x - s.x) * t, y + (e.y - y) * t});
        y -= ropeSegLen;
    }
}

void RopeBridge::setSortingLayerAndOrder(const std::string& sortingLayer, int order) {
    AddSortingGroup(gameObject(), sortingLayer, order);
}

engine::SortingGroup* RopeBridge::AddSortingGroup(engine::GameObject* target, const std::string& layerName,
                                                  int order) {
    if (target == nullptr) return nullptr;
    auto* group = target->GetComponent<engine::SortingGroup>();
    if (group == nullptr) group = target->AddComponent<engine::SortingGroup>();
    group->SetEnabled(true);
    group->SetSortingLayerName(layerName);
    group->SetSortingOrder(order);
    return group;
}

void RopeBridge::FixedUpdate() {
    if (!isInit || !startPoint || !endPoint) return;
    Simulate(engine::Time::fixedDeltaTime());
}

void RopeBridge::Simulate(float dt) {
    // setSegCount can change the count without rebuilding the list, so the smaller of the two
    // bounds the loop.
    const std::size_t count = std::min(ropeSegments.size(), static_cast<std::size_t>(std::max(segmentLength, 0)));
    const Vector2 pull{0, -dt};  // (0, -1) per step, not scaled by dt squared
    for (std::size_t i = 1; i < count; ++i) {
        RopeSegment& point = ropeSegments[i];
        // The constraint passes change posNow but not posOld, so their corrections count as
        // velocity in the next step.
        const Vector2 velocity = point.posNow - point.posOld;
        point.posOld = point.posNow;
        point.posNow = point.posNow + velocity + pull;
    }
    const Vector2 start = XY(startPoint->position()), end = XY(endPoint->position());
    for (int pass = 0; pass < damping; ++pass) ApplyConstraint(start, end);
}

void RopeBridge::ApplyConstraint(Vector2 start, Vector2 end) {
    if (ropeSegments.empty()) return;
    ropeSegments.front().posNow = start;
    ropeSegments.back().posNow = end;
    const int count = static_cast<int>(std::min(ropeSegments.size(), static_cast<std::size_t>(std::max(segmentLength, 0))));
    for (int i = 0; i + 1 < count; ++i) {
        RopeSegment& a = ropeSegments[i];
        RopeSegment& b = ropeSegments[i + 1];
        const float d = Magnitude(a.posNow - b.posNow);
        const float error = std::fabs(d - ropeSegLen);
        Vector2 dir;
        if (d > ropeSegLen) {
            dir = Normalized(a.posNow - b.posNow);
        } else if (d < ropeSegLen) {
            dir = Normalized(b.posNow - a.posNow);
        }
        // In both cases the direction is chosen so that adding it to b and subtracting it from a
        // restores the rest length. With a rest length of 0.1 and a distance of 0.3 the error is
        // 0.2, and an inner pair closes by 0.1 from each side. The first pair moves only b, since
        // a is pinned.
        const Vector2 change = dir * error;
        if (i == 0) {
            b.posNow = b.posNow + change;
        } else if (i == segmentLength - 2) {
            a.posNow = a.posNow - change;
        } else {
            a.posNow = a.posNow - change * 0.5f;
            b.posNow = b.posNow + change * 0.5f;
        }
    }
}

void RopeBridge::Update() {
    if (!isInit || !startPoint || !endPoint) return;
    DrawRope();
    const engine::Vector3 start = startPoint->position(), end = endPoint->position();
    FollowEnds();
    if (leftSprite) leftSprite->transform().SetPosition(start);
    if (rightSprite) rightSprite->transform().SetPosition(end);
}

void RopeBridge::DrawRope() {
    int order = 0;
    bool found = false;
    for (engine::Transform* anchor : {startPoint.get(), endPoint.get()}) {
        if (const auto* sprite = anchor->gameObject().GetComponent<engine::SpriteRenderer>()) {
            // The first sprite's order is taken as it is, so negative orders survive: -5 and -3
            // give -3, not the initial 0.
            order = found ? std::max(order, sprite->sortingOrder()) : sprite->sortingOrder();
            found = true;
        }
    }
    AddSortingGroup(gameObject(), "PlayCard", order);
    if (!ropeSegments.empty()) DrawRibbon();
}

}  // namespace zef
