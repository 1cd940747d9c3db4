#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace zef::engine {
namespace {

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float Degrees0To360(float radians) {
    float degrees = radians * 57.29578f;
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360.0f : degrees;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

Vector3 EulerAnglesOf(Quaternion q) {
    // Rotation matrix entries of R = Ry * Rx * Rz (Quaternion::Euler's order).
    const float r12 = 2 * (q.y * q.z - q.w * q.x);
    const float sinX = std::clamp(-r12, -1.0f, 1.0f);
    if (std::fabs(sinX) > 0.9999f) {
        // Looking straight up or down: only y + z (or y - z) is defined; put it all in y.
        const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        const float r20 = 2 * (q.x * q.z - q.w * q.y);
        return {Degrees0To360(std::asin(sinX)), Degrees0To360(std::atan2(-r20, r00)), 0};
    }
    const float r02 = 2 * (q.x * q.z + q.w * q.y);
    const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float r10 = 2 * (q.x * q.y + q.w * q.z);
    const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    return {Degrees0To360(std::asin(sinX)), Degrees0To360(std::atan2(r02, r22)),
            Degrees0To360(std::atan2(r10, r11))};
}

PathTween::PathTween(GameObject& target, std::vector<Vector3> waypoints, float duration, int resolution)
    : Tween(&target, duration), mTransform(target.transform()), mWaypoints(std::move(waypoints)),
      mResolution(resolution) {}

void PathTween::Begin() {
    mPath.clear();
    mPath.push_back({mTransform.position(), 0, 0});
    for (const Vector3& point : mWaypoints) {
        const float length = Distance(mPath.back().position, point);
        mPath.push_back({point, mPath.back().distance + length, length > 0 ? 1 / length : 0});
    }
    mSegment = 1;
}

std::vector<Vector3> PathTween::path() const {
    std::vector<Vector3> points;
    for (const PathPoint& point : mPath) points.push_back(point.position);
    return points;
}

// Inlined into Apply: a path tween's frame is mostly this.
inline Vector3 PathTween::PointAt(float fraction, std::size_t& segment) const {
    const float total = mPath.back().distance;
    if (mPath.size() == 1 || total <= 0) return mPath.back().position;
    const float wanted = std::clamp(fraction, 0.0f, 1.0f) * total;
    // The segment ends at the first point whose distance reaches the wanted one. A tween moves
    // a little each frame, so the search starts from the segment found the frame before.
    std::size_t i = segment < mPath.size() && mPath[segment - 1].distance <= wanted ? segment : 1;
    while (i + 1 < mPath.size() && mPath[i].distance < wanted) ++i;
    segment = i;
    const PathPoint& from = mPath[i - 1];
    const PathPoint& to = mPath[i];
    return to.inverseLength > 0 ? Lerp(from.position, to.position, (wanted - from.distance) * to.inverseLength)
                                : to.position;
}

Vector3 PathTween::PointAt(float fraction) const {
    std::size_t segment = 1;
    return PointAt(fraction, segment);
}

void PathTween::Apply(float easedFraction) { mTransform.SetPosition(PointAt(easedFraction, mSegment)); }

LocalRotateTween::LocalRotateTween(GameObject& target, Vector3 endEuler, float duration)
    : Tween(&target, duration), mObject(target), mEnd(endEuler) {}

void LocalRotateTween::Begin() { mStart = EulerAnglesOf(mObject.transform().localRotation()); }

void LocalRotateTween::Apply(float easedFraction) {
    const Vector3 angles = Lerp(mStart, mEnd, easedFraction);
    mObject.transform().SetLocalRotation(Quaternion::Euler(angles.x, angles.y, angles.z));
}

}  // namespace zef::engine
