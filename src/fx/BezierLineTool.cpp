/*
 * Evaluates a Bézier curve as a weighted sum of its control points. GetDrawBezirPoints computes n!
 * once and passes it to CalculateP for each sample, where dividing it by i! (n - i)! gives the
 * coefficient of point i. The factorials and divisors go through one wrapping multiply, so high
 * degrees give repeatable values until a divisor becomes zero. The other functions measure a
 * polyline and place a control point beside a segment.
 */
#include "fx/BezierLineTool.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "fx/RopeRibbon.h"

namespace zef {

using engine::Vector3;

namespace {

// Products wrap as 32-bit integers do on the platforms the curves were made on.
std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b) {
    // Multiplied as unsigned because signed overflow is undefined in C++, while unsigned products
    // are reduced modulo 2^32.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Powers in single precision, computed through double as the engine's float power is.
float Power(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace

std::int32_t BezierLineTool::CalculateJ(int v) {
    std::int32_t product = 1;
    // 12! = 479001600 still fits; 13! = 6227020800 comes out as 1932053504.
    for (int i = 2; i <= v; ++i) product = WrappingMultiply(product, i);
    return product;
}

Vector3 BezierLineTool::CalculateP(int n, std::int32_t nj, float tt, const Points& points) {
    if (n < 0 || points.size() < static_cast<std::size_t>(n) + 1) {
        throw std::invalid_argument("a curve of degree " + std::to_string(n) + " needs " + std::to_string(n + 1) +
                                    " control points, got " + std::to_string(points.size()));
    }
    Vector3 result;
    for (int i = 0; i <= n; ++i) {
        const std::int32_t divisor = WrappingMultiply(CalculateJ(i), CalculateJ(n - i));
        // 34! holds 32 factors of two and wraps to 0, so from 35 control points on the weight for
        // i = 0 already throws.
        if (divisor == 0) {
            throw std::overflow_error("the Bezier weights of " + std::to_string(n + 1) +
                                      " control points overflow 32-bit factorials");
        }
        // The one quotient that overflows 32 bits wraps back to itself.
        const std::int32_t coefficient =
            divisor == -1 && nj == std::numeric_limits<std::int32_t>::min() ? nj : nj / divisor;
        // For n = 3 and tt = 0.5 the coefficients 1, 3, 3, 1 become weights 0.125, 0.375, 0.375,
        // 0.125. std::pow(0, 0) is 1, which gives the first point its full weight at tt = 0 and
        // the last at tt = 1.
        const float weight = static_cast<float>(coefficient) * Power(1.0f - tt, static_cast<float>(n - i)) *
                             Power(tt, static_cast<float>(i));
        result.x += weight * points[i].x;
        result.y += weight * points[i].y;
        result.z += weight * points[i].z;
    }
    return result;
}

void BezierLineTool::CheckSampleCount(int count, const char* what) {
    if (count < 0 || count > kMaxSamples) {
        throw std::invalid_argument(std::string(what) + " must be from 0 to " + std::to_string(kMaxSamples) +
                                    ", not " + std::to_string(count));
    }
}

std::optional<BezierLineTool::Points> BezierLineTool::GetDrawBezirPoints(const Points& points, int section) {
    CheckSampleCount(section, "section");
    const int n = static_cast<int>(points.size()) - 1;
    if (n <= 0) return std::nullopt;
    const std::int32_t nj = CalculateJ(n);
    Points sampled;
    sampled.reserve(static_cast<std::size_t>(section) + 2);
    const float step = 1.0f / static_cast<float>(section);
    for (int j = 0; j <= section; ++j) sampled.push_back(CalculateP(n, nj, step * static_cast<float>(j), points));
    // The product step * section can round to slightly off 1, while this sample sits at exactly 1.
    // A section of 2 gives t = 0, 0.5, 1, 1.
    sampled.push_back(CalculateP(n, nj, 1.0f, points));
    return sampled;
}

float BezierLineTool::GetDistance(const Points& points) {
    if (points.empty()) throw std::invalid_argument("GetDistance needs at least one point");
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
    return total;
}

Vector3 BezierLineTool::GetCorssControl(Vector3 a, Vector3 b, float t) {
    const float h = Distance(a, b) / 2;
    const float k = (a.y - b.y) / (a.x - b.x);
    const Vector3 middle = (a + b) * 0.5f;
    // (-k, 1) is perpendicular to the segment's direction (1, k). For a = (0, 0), b = (4, 0) and t
    // = 1, h is 2, k is 0 and the result is (2, 2). Swapping a and b changes nothing: a positive t
    // bows towards +y.
    return middle + Vector3{-k * h * t, h * t, 0};
}

}  // namespace zef
