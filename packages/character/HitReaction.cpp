/*
 * Gives each side of a character a lower-case name, and "?" for a value outside the enum.
 */
#include "packages/character/HitReaction.h"

namespace quench::character {

const char* hitSideName(HitSide side) {
  switch (side) {
    case HitSide::Front: return "front";
    case HitSide::Back: return "back";
    case HitSide::Left: return "left";
    case HitSide::Right: return "right";
  }
  return "?";
}

}  // namespace quench::character
