#pragma once
#include "engine/math/Vector3.h"

namespace quench {

// Unit quaternion rotation. Euler angles are in degrees and are applied z, then x, then y.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion euler(float xDeg, float yDeg, float zDeg);
  static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion angleAxis(float degrees, Vector3 axis);
  // Rotation whose forward (z) looks along `forward` with its up as close to `up` as possible.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // The shortest rotation that turns direction `from` onto direction `to`.
  static Quaternion fromToRotation(Vector3 from, Vector3 to);
  // Spherical interpolation along the shortest arc; factor clamped to 0..1.
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shortest arc; factor clamped to 0..1.
  static Quaternion lerp(Quaternion a, Quaternion b, float t);
  static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float angle(Quaternion a, Quaternion b);
  static Quaternion inverse(Quaternion q) { return q.conjugate(); }

  // Euler angles in degrees, each in [0, 360); x is kept in [-90, 90] before wrapping.
  Vector3 eulerAngles() const;
  Quaternion normalized() const;
  constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }

  constexpr Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w,
            w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v), u = (x, y, z)
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace quench
