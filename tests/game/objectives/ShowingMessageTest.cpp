/*
 * Walks the player into a trigger zone, out and back in, to show that the hint comes with entering
 * and not with staying.
 */
#include "game/objectives/ShowingMessage.h"

#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

constexpr const char* kHint = "First release yourself then Come back for you Friends.";

TEST_F(ObjectiveFixture, TheHintShowsOncePerVisit) {
  GameObject& z = zone("HintZone", {0, 0, 0});
  z.addComponent<ShowingMessage>();
  h.frames(1, kDelta);
  hideInfo();
  walkInto(z);
  EXPECT_EQ(info(), kHint);
  // Hidden by hand, so a repeat during the 2 s stay would be noticed.
  hideInfo();
  h.seconds(2, kDelta);
  EXPECT_FALSE(infoShown()) << "standing in the zone shows it once";
  walkOut();
  walkInto(z);
  EXPECT_TRUE(infoShown()) << "a new visit shows it again";
}

}  // namespace
}  // namespace quench::game
