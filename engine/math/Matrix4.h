#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace quench {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// A 4x4 matrix for column vectors (p' = M * p), stored column by column as OpenGL reads it.
// Coordinates are the engine's: x right, y up, z forward (left-handed); a camera looks along
// its +z, and perspective() maps view depths near..far onto clip depths -1..1.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4 identity() { return {}; }
  static Matrix4 translation(Vector3 t);
  static Matrix4 rotation(Quaternion q);
  static Matrix4 scaling(Vector3 s);
  // Translation * rotation * scale: scale first, then rotate, then move.
  static Matrix4 trs(Vector3 t, Quaternion r, Vector3 s);
  // `fovYDegrees` is the full vertical field of view; `aspect` is width / height.
  static Matrix4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  // Maps the box left..right, bottom..top, near..far onto clip space -1..1.
  static Matrix4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  // The view matrix of an eye at `eye` looking at `target`: world to eye space (eye looks +z).
  static Matrix4 lookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Vector4 column(int col) const { return {at(0, col), at(1, col), at(2, col), at(3, col)}; }

  Matrix4 operator*(const Matrix4& o) const;
  Vector4 operator*(Vector4 v) const;
  // The point p (w = 1) transformed, divided by w when w is not 1.
  Vector3 multiplyPoint(Vector3 p) const;
  // The point p transformed ignoring the bottom row (affine matrices; cheaper).
  Vector3 multiplyPoint3x4(Vector3 p) const;
  // The direction v (w = 0) transformed.
  Vector3 multiplyVector(Vector3 v) const;

  Matrix4 transposed() const;
  // The general inverse; a singular matrix returns the identity and sets *ok false.
  Matrix4 inverse(bool* ok = nullptr) const;
  float determinant() const;

  bool operator==(const Matrix4&) const = default;
};

}  // namespace quench
