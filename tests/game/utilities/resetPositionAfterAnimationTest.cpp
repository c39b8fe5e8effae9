/*
 * Checks that enabling the holder moves the target to the original's position and rotation after a
 * delay, and that deactivating it earlier cancels the move. The holder starts inactive, so each
 * test picks the moment the wait begins.
 */
#include "game/utilities/resetPositionAfterAnimation.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace quench::game {
namespace {

class ResetPositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = &h.object("Home");
    home->transform().setPosition({1, 2, 3});
    home->transform().setEulerAngles({0, 45, 0});
    moved = &h.object("Moved");
    holder = &h.object("Holder");
    holder->setActive(false);
    reset = &holder->addComponent<resetPositionAfterAnimation>();
    reset->orignal = &home->transform();
    reset->target = &moved->transform();
  }
  bool isHome() const { return Vector3::distance(moved->transform().position(), {1, 2, 3}) < 1e-5f; }

  testing::Harness h;
  GameObject *home = nullptr, *moved = nullptr, *holder = nullptr;
  resetPositionAfterAnimation* reset = nullptr;
};

TEST_F(ResetPositionTest, DelayZeroResetsOnTheNextFrameNotTheSame) {
  h.frames(1);
  holder->setActive(true);
  EXPECT_FALSE(isHome());
  h.frames(1);
  EXPECT_TRUE(isHome());
  EXPECT_NEAR(moved->transform().eulerAngles().y, 45, 1e-3);
}

TEST_F(ResetPositionTest, EachEnableWaitsTheDelayAndDeactivatingCancels) {
  reset->delay = 1;
  holder->setActive(true);
  h.seconds(0.5);
  holder->setActive(false);  // before the delay: no reset
  // Now 1.5 s after the first enable, so a wait that survived the deactivation would have reset
  // the target already.
  h.seconds(1);
  EXPECT_FALSE(isHome());
  holder->setActive(true);
  // The wait starts over in full: 0.9 s falls short of 1 s, and 0.2 s more passes it.
  h.seconds(0.9);
  EXPECT_FALSE(isHome());
  h.seconds(0.2);
  EXPECT_TRUE(isHome());
  // Moved away, so the last check needs a second reset and cannot pass on the first one's result.
  moved->transform().setPosition({9, 9, 9});
  holder->setActive(false);
  holder->setActive(true);
  h.seconds(1.1);
  EXPECT_TRUE(isHome()) << "every enable resets again";
}

}  // namespace
}  // namespace quench::game
