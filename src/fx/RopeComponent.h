#pragma once
// What the rope bridge and the vine share: two end objects, a material copied for the rope's
// own use showing a sprite's texture, the points, the length settings the scripts set, the
// mesh renderer and filter of the own object, and the ribbon drawn through the points.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/SceneRef.h"
#include "engine/render/Renderer.h"
#include "fx/RopeRibbon.h"

namespace zef {

class RopeComponent : public engine::Behaviour {
  public:
    engine::SceneRef<engine::Transform> startPoint;
    engine::SceneRef<engine::Transform> endPoint;
    std::shared_ptr<engine::Material> mat;
    std::shared_ptr<engine::Material> newMat;
    std::shared_ptr<engine::Sprite> ropeSprite;
    int sortingOrder = 0;
    std::vector<RopeSegment> ropeSegments;
    float ropeLen = 3;
    float ropeSegLen = 0;  // ropeLen / segmentLength
    int segmentLength = 35;
    float lineWidth;
    int damping = 50;
    engine::SceneRef<engine::MeshFilter> meshFilter;
    engine::SceneRef<engine::MeshRenderer> meshRender;
    engine::Vector3 lastStartPos;
    engine::Vector3 lastEndPos;
    bool isInit = false;

    void setRopeLen(float len);
    // The points are not rebuilt; the rope reads at most the points its list has.
    void setSegCount(int count);
    void setDamping(int passes) { damping = passes; }
    void setBridgeTransform(engine::Transform* start, engine::Transform* end);

  protected:
    explicit RopeComponent(float defaultLineWidth) : lineWidth(defaultLineWidth) {}

    // The first steps of `init`: the renderer's order, `newMat` (a copy of `mat` with the
    // sprite's texture) given to the renderer, the filter. Throws std::invalid_argument for a
    // missing anchor, std::logic_error when the own object lacks a renderer or filter.
    void PrepareRenderer(engine::Transform* start, engine::Transform* end);
    // Redraws the ribbon through the points.
    void DrawRibbon();
    // The rest length follows the ends: their distance while both stand still since the last
    // frame, 0 while either moves; then their positions are recorded.
    void FollowEnds();

  private:
    RopeRibbon mRibbon;
};

}  // namespace zef
