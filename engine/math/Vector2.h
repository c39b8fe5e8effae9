/*
 * A plain 2D float vector passed by value, with component-wise arithmetic and a few measures built
 * on length(). Nothing changes its operand except the compound assignments, which return *this so
 * they can be chained.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"

namespace quench {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of both components; computed values that differ by rounding are unequal.
  constexpr bool operator==(const Vector2&) const = default;

  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  // A vector no longer than kEpsilon gives zero instead of dividing by almost nothing, so the
  // result isn't always unit length.
  Vector2 normalized() const { float l = length(); return l > kEpsilon ? *this / l : Vector2{}; }

  static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vector2 a, Vector2 b) { return (a - b).length(); }
  static Vector2 lerp(Vector2 a, Vector2 b, float t) { t = clamp01(t); return a + (b - a) * t; }
};

// Lets the scalar stand on the left as well.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace quench
