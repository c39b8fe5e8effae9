#pragma once
#include "engine/core/Behaviour.h"

namespace quench {

// Clips the drawing and the pointer hits of everything below its object to its object's
// rectangle, while enabled (the viewport of a scroll view).
class RectMask2D final : public Behaviour {};

}  // namespace quench
