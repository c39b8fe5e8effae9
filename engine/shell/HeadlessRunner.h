#pragma once
#include "engine/shell/FrameRunner.h"

namespace quench {

// Frames with no window: the world steps by the given delta, nothing is drawn.
class HeadlessRunner final : public FrameRunner {
 public:
  bool frame(World& world, float delta) override;
};

}  // namespace quench
