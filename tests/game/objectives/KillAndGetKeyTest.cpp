/*
 * Runs a periodic scan that reveals a key once no active enemy is left, and pins its timing and
 * that it fires a single time.
 */
#include "game/objectives/KillAndGetKey.h"

#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

using KillAndGetKeyTest = ObjectiveFixture;

TEST_F(KillAndGetKeyTest, TheKeyAppearsAtTheFirstScanWithNoGuardAndOnlyOnce) {
  GameObject& guard = enemy("Guard");
  GameObject& key = h.object("Key");
  key.setActive(false);
  auto& reveal = h.object("Objective").addComponent<KillAndGetKey>();
  reveal.key = &key;
  h.seconds(4.1, kDelta);  // just past the second scan
  EXPECT_FALSE(key.activeSelf());
  guard.setActive(false);
  // 4.1 + 1.7 = 5.8 s, still before the scan at 6 s; the next 0.4 s reach 6.2 s and cross it.
  h.seconds(1.7, kDelta);
  EXPECT_FALSE(key.activeSelf()) << "scans come every 2 s";
  h.seconds(0.4, kDelta);
  EXPECT_TRUE(key.activeSelf());
  EXPECT_TRUE(reveal.hasFired());
  key.setActive(false);
  h.seconds(5, kDelta);
  EXPECT_FALSE(key.activeSelf()) << "revealed once";
}

}  // namespace
}  // namespace quench::game
