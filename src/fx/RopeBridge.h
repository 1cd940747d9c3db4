#pragma once
// A rope between two anchors: a chain of points moved by Verlet integration under a constant
// downward pull, held together by distance constraints with both ends pinned to the anchors,
// drawn every frame as a textured ribbon (RopeRibbon.h) by the mesh renderer and mesh filter
// on its own object. Scripts set the material and sprites and call `init`; from then on it
// runs by itself: the physics step on every fixed step, drawing and anchor following every
// frame. The points are world x-y coordinates used as the mesh's own, so the rope's object
// stands at the world origin, unrotated and unscaled.
//
// When an anchor is destroyed the rope stops (no step, no drawing) instead of failing every
// frame. The fields and setters shared with the vine are RopeComponent's.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "fx/RopeComponent.h"

namespace zef {

class RopeBridge : public RopeComponent {
  public:
    engine::SceneRef<engine::SpriteRenderer> leftSprite;   // end caps, moved onto the anchors
    engine::SceneRef<engine::SpriteRenderer> rightSprite;  // every frame
    std::shared_ptr<engine::Sprite> redSprite;             // held for the scripts
    std::shared_ptr<engine::Sprite> greenSprite;

    RopeBridge() : RopeComponent(0.1f) {}

    void init(engine::Transform* start, engine::Transform* end);
    // The points again, at rest between the anchors, sagging by ropeSegLen per point.
    void updateRopePos();
    void setSortingLayerAndOrder(const std::string& sortingLayer, int order);

    // The sorting group of `target` (added when missing), enabled, with that layer and order;
    // null for a missing target.
    static engine::SortingGroup* AddSortingGroup(engine::GameObject* target, const std::string& layerName,
                                                 int order);

    // One physics step: the Verlet move of every point but the first, then `damping`
    // constraint passes.
    void Simulate(float dt);

    void FixedUpdate() override;
    void Update() override;

  private:
    void ApplyConstraint(engine::Vector2 start, engine::Vector2 end);
    void DrawRope();
};

}  // namespace zef
