#pragma once
// Comparing vectors component by component, for tests of poses, directions and projections.
#include <gtest/gtest.h>

#include <cmath>
#include <source_location>

#include "engine/math/Vector3.h"

namespace quench::testing {

// Every component of `actual` within `tolerance` of `expected`; a failure names both vectors
// and the line of the call.
inline void expectNear(Vector3 actual, Vector3 expected, float tolerance,
                       std::source_location where = std::source_location::current()) {
  const Vector3 d = actual - expected;
  if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) return;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ") within " << tolerance;
}

}  // namespace quench::testing
