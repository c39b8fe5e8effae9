#pragma once
#include <string>

namespace quench::character {

// The side of a character a hit came from, in the character's own frame.
enum class HitSide { Front, Back, Left, Right };

const char* hitSideName(HitSide side);

// The reaction a hit asks the character's animation to play: the hit reaction `id` (or, when
// no hit reaction was asked for, the recoil `id`) turned toward `side`.
struct HitReaction {
  enum class Kind { Reaction, Recoil };
  Kind kind = Kind::Reaction;
  int id = 0;
  HitSide side = HitSide::Front;
  std::string attackName;

  bool operator==(const HitReaction&) const = default;
};

}  // namespace quench::character
