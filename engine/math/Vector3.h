/*
 * The 3D float vector under the rotation and matrix types, used for points, directions and scales
 * alike. Operators work by component and return new values, while the static helpers build on
 * dot(), cross() and length(). Helpers that divide by a length test it against kEpsilon first and
 * return a defined fallback, whereas operator/ divides as asked.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"

namespace quench {

// y is up, z is forward, x is right.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  // Any index other than 0 and 1 reads z; there is no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  // Vectors too short to have a direction give zero, which callers can test for, as the quaternion
  // builders do.
  Vector3 normalized() const { float l = length(); return l > kEpsilon ? *this / l : Vector3{}; }

  static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign. Right x up gives forward, and up x forward gives right.
  static constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
  // Factor clamped to 0..1.
  static Vector3 lerp(Vector3 a, Vector3 b, float t) { t = clamp01(t); return a + (b - a) * t; }
  static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float l = d.length();
    // Lands exactly on the target once it is within reach, so repeated calls settle instead of
    // jittering around it. From 10 away with maxDelta 3, the result is 7 away.
    return (l <= maxDelta || l < kEpsilon) ? target : current + d / l * maxDelta;
  }
  static Vector3 project(Vector3 v, Vector3 onNormal) {
    float s = onNormal.sqrLength();
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (0, 2,
    // 0) gives 8 / 4 = 2, hence (0, 4, 0).
    return s < kEpsilon ? Vector3{} : onNormal * (dot(v, onNormal) / s);
  }
  // With a near-zero normal the projection is zero and v comes back unchanged.
  static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }
  // Unsigned angle in degrees.
  static float angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    if (d < kEpsilon) return 0;
    // Rounding can take the cosine of parallel vectors slightly past 1, and acos would then return
    // NaN.
    return std::acos(std::clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRadToDeg;
  }
  // Works by component, so the result may be neither input; min and max together give the corners
  // of a bounding box.
  static Vector3 min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace quench
