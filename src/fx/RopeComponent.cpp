/*
 * Holds the setup and the length bookkeeping that the rope classes call from their init and
 * Update. Each method here that changes ropeLen or segmentLength also recomputes ropeSegLen from
 * them. PrepareRenderer has to run first, because DrawRibbon draws nothing until the mesh filter
 * is known.
 */
#include "fx/RopeComponent.h"

#include <stdexcept>

namespace zef {

void RopeComponent::setRopeLen(float len) {
    ropeLen = len;
    ropeSegLen = len / static_cast<float>(segmentLength);
}

void RopeComponent::setSegCount(int count) {
    segmentLength = count;
    ropeSegLen = ropeLen / static_cast<float>(count);
}

void RopeComponent::setBridgeTransform(engine::Transform* start, engine::Transform* end) {
    startPoint = start;
    endPoint = end;
}

void RopeComponent::PrepareRenderer(engine::Transform* start, engine::Transform* end) {
    if (start == nullptr) throw std::invalid_argument("init needs a start anchor");
    if (end == nullptr) throw std::invalid_argument("init needs an end anchor");
    engine::GameObject& owner = *gameObject();
    auto* renderer = owner.GetComponent<engine::MeshRenderer>();
    auto* filter = owner.GetComponent<engine::MeshFilter>();
    if (renderer == nullptr || filter == nullptr) {
        throw std::logic_error("the rope's object '" + owner.name() + "' needs a MeshRenderer and a MeshFilter");
    }
    renderer->SetSortingOrder(sortingOrder);
    // A copy, so that the texture set below does not change mat for its other users.
    newMat = mat ? std::make_shared<engine::Material>(*mat) : std::make_shared<engine::Material>();
    if (ropeSprite) {
        newMat->SetMainTexture(ropeSprite->texture());
        // Sprites here are never trimmed, so their texture rectangle starts at their own corner.
        newMat->SetMainTextureOffset({0, 0});
    }
    renderer->SetMaterial(newMat);
    meshRender = renderer;
    meshFilter = filter;
}

void RopeComponent::DrawRibbon() {
    if (meshFilter) mRibbon.Build(ropeSegments, lineWidth, meshFilter->mesh());
}

void RopeComponent::FollowEnds() {
    const engine::Vector3 start = startPoint->position(), end = endPoint->position();
    // The comparison is exact, so the smallest move counts. Ends standing still 7 apart with 35
    // segments give a rest length of 0.2. After a move it is 0, which makes constraint passes draw
    // neighbouring points together.
    ropeLen = start == lastStartPos && end == lastEndPos ? Distance(lastStartPos, lastEndPos) : 0.0f;
    ropeSegLen = ropeLen / static_cast<float>(segmentLength);
    lastStartPos = start;
    lastEndPos = end;
}

}  // namespace zef
