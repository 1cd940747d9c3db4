#pragma once
// A vine that grows from one anchor to another along a drooping Bézier curve, waits and fades
// away, in ticks of at least 0.02 s (a tick resets its clock, so at most one tick of each kind
// runs per frame). It draws the rope's ribbon (RopeRibbon.h) through points that never move
// once placed. Scripts set the material and sprite and call `init` with the two anchors; the
// growth (10 ticks), the pause (10 ticks, from the frame after the last growth tick) and the
// fade (6 ticks, through the renderer's own copy of its material) then run by themselves, and
// the vine stays drawn with alpha 0 until removed. The own object stands at the world origin.
#include <memory>
#include <string>
#include <vector>

#include "fx/RopeComponent.h"

namespace zef {

class TengManLogic : public RopeComponent {
  public:
    engine::Vector3 initStartPos;
    engine::Vector3 initEndPos;
    std::vector<engine::Vector3> bezierPoints;
    float timeCount = 0;
    int updateTimes = 10;
    int fadeTimes = 6;
    float fadeTimeCount = 0;
    bool isStartFade = false;
    int fadeDelay = 10;
    float fadeDelayCount = 0;
    bool isStartDelay = false;

    TengManLogic() : RopeComponent(0.16f) {}

    // Makes the two marker objects under the own object and places the first two points.
    void init(engine::Transform* startTrans, engine::Transform* endTrans);
    // Moves the end marker to the next curve point and adds a point there; `dt` is unused.
    void updateEndPos(float dt);
    // Order and layer of the own mesh renderer.
    void setSortingLayerAndOrder(const std::string& sortingLayer, int order);

    void Update() override;

  private:
    void Grow(float dt);
    void Pause(float dt);
    void Fade(float dt);
    engine::Transform* MakeMarker(const char* name, engine::Transform& anchor);
};

}  // namespace zef
