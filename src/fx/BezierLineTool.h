#pragma once
// Bézier curves of any degree over a list of control points, sampled in single precision with
// 32-bit integer factorials as the scripts' curves have always been: beyond 13 control points
// the factorials wrap around and the weights are no longer binomials (a weight whose divisor
// wraps to zero is an error). Stateless.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/Geometry.h"

namespace zef {

class BezierLineTool {
  public:
    using Points = std::vector<engine::Vector3>;

    // The most points a curve is sampled into: enough for any screen, and a bound on memory
    // for a count that was never meant to be one (2^31 - 1 points would take 24 GB).
    static constexpr int kMaxSamples = 1'000'000;
    // Throws std::invalid_argument naming `what` when `count` is negative or above kMaxSamples.
    static void CheckSampleCount(int count, const char* what);

    // v! as a wrapping 32-bit product; 1 for v <= 0.
    static std::int32_t CalculateJ(int v);
    // The point at `tt` of the degree-`n` curve over `points` (n + 1 of them), `nj` = n!.
    // Throws std::invalid_argument when `points` has fewer than n + 1 entries, and
    // std::overflow_error when a wrapped divisor is zero.
    static engine::Vector3 CalculateP(int n, std::int32_t nj, float tt, const Points& points);
    // `section` + 2 points: t = j / section for j = 0..section, then the end once more;
    // nothing for fewer than 2 control points. `section` is 0..kMaxSamples.
    static std::optional<Points> GetDrawBezirPoints(const Points& points, int section);
    // Length of the polyline; 0 for one point. Throws std::invalid_argument for none.
    static float GetDistance(const Points& points);
    // A control point bowing the segment a-b by `t`, perpendicular to it in the x-y plane
    // (not normalised; a vertical segment gives a non-finite x).
    static engine::Vector3 GetCorssControl(engine::Vector3 a, engine::Vector3 b, float t);
};

}  // namespace zef
