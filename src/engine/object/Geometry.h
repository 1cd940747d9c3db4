/*
 * Supplies the vector and quaternion arithmetic that transforms are built on, all by value and
 * without checks. Rotations are made from an axis and angle, combined by multiplication and
 * applied with Rotate; Inverse and Rotate rely on unit length, which nothing here restores by
 * normalizing.
 */
#pragma once
// Small value types of scene geometry: points, rotations and rectangles, in 32-bit floats.
#include <cmath>

namespace zef::engine {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product and quotient, for scales.
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // A zero component in `b` gives infinity or NaN, not an error.
    static Vector3 Divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
};

// A unit quaternion.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion Identity() { return {}; }
    // Rotation by Euler angles in degrees, applied about z, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        // The rightmost factor acts first, hence z, then x, then y.
        return AxisAngle({0, 1, 0}, yDegrees) * AxisAngle({1, 0, 0}, xDegrees) *
               AxisAngle({0, 0, 1}, zDegrees);
    }
    // `axis` must be of unit length.
    static Quaternion AxisAngle(Vector3 axis, float degrees) {
        // Half the angle in radians: 90 degrees gives about 0.785, so s and w are both about
        // 0.707.
        const float half = degrees * 3.14159265358979f / 360.0f;
        const float s = std::sin(half);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    // Negating the vector part inverts only a unit quaternion.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Vector3 Rotate(Vector3 v) const {
        const Vector3 axis{x, y, z};
        // Rotates without building a matrix. For 90 degrees about z and v = (1, 0, 0), t is (0,
        // 1.414, 0); t * w adds (0, 1, 0) and the last cross product adds (-1, 0, 0), giving (0,
        // 1, 0).
        const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
        return v + t * w + Vector3::Cross(axis, t);
    }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Exact comparison: q and -q are the same rotation but compare unequal.
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    friend bool operator==(Rect a, Rect b) = default;
};

}  // namespace zef::engine
