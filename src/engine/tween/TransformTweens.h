#pragma once
// Tweens of a scene object's transform.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"

namespace zef::engine {

// Moves the object's world position along straight segments through the waypoints, starting
// from where the object stands when the tween begins, at constant speed along the path (the
// eased fraction is a fraction of the path's length). All three axes move. `resolution` is
// the number of samples per segment of curved paths; straight segments need none, so it is
// only kept.
class PathTween : public Tween {
  public:
    PathTween(GameObject& target, std::vector<Vector3> waypoints, float duration, int resolution = 10);

    // The start position, then the waypoints (once begun).
    std::vector<Vector3> path() const;
    int resolution() const { return mResolution; }
    // The point at `fraction` (0..1) of the path's length; the path must have begun.
    Vector3 PointAt(float fraction) const;

  protected:
    void Begin() override;
    void Apply(float easedFraction) override;

  private:
    // The same, searching from `segment` (the index of a segment's end point, from 1) and
    // leaving there the segment found.
    Vector3 PointAt(float fraction, std::size_t& segment) const;

    struct PathPoint {
        Vector3 position;
        float distance;       // path length up to here
        float inverseLength;  // 1 / the length of the segment ending here (0 for none)
    };

    Transform& mTransform;
    std::vector<Vector3> mWaypoints;
    std::vector<PathPoint> mPath;  // the start position, then the waypoints
    std::size_t mSegment = 1;      // where the latest Apply found itself
    int mResolution;
};

// Turns the object's local rotation from its Euler angles when the tween begins to `endEuler`
// (degrees), interpolating each angle as a number: an end of (0, 0, -360) from (0, 0, 0) is a
// whole turn, not none.
class LocalRotateTween : public Tween {
  public:
    LocalRotateTween(GameObject& target, Vector3 endEuler, float duration);

  protected:
    void Begin() override;
    void Apply(float easedFraction) override;

  private:
    GameObject& mObject;
    Vector3 mStart;
    Vector3 mEnd;
};

// Euler angles in degrees (each in 0..360) of a rotation built as Quaternion::Euler does.
Vector3 EulerAnglesOf(Quaternion rotation);

}  // namespace zef::engine
