/*
 * Checks that SceneController calls the game's death handler once, after the player's own death
 * handling, and only after its delay in game time. The fixture puts a player and a controller in
 * the scene, subscribes as the game would, and notes at the call how often, when and in what state
 * it came.
 */
#include "packages/character/SceneController.h"

#include <gtest/gtest.h>

#include "packages/character/CharacterNotifications.h"
#include "tests/packages/character/CharacterScene.h"

namespace quench::character {
namespace {

using testing::CharacterScene;
using testing::kDt;

// The game's side: what its failure dialog would see when called.
class SceneControllerTest : public CharacterScene {
 protected:
  SceneControllerTest() {
    handler = SceneController::onPlayerDeathHandled.add([this] {
      // State is sampled inside the handler, because checking after the kill could not show which
      // came first.
      ++called;
      playerWasDown = h.log().contains("player dead") && you.isDead();
      calledAt = h.time().time;
    });
    h.frames(1, kDt);
  }
  // The event is static and outlives the fixture, while the handler captures this, so it must be
  // removed here.
  ~SceneControllerTest() override { SceneController::onPlayerDeathHandled.remove(handler); }

  void killPlayer() { health.takeDamage(hit(100), true); }

  ThirdPersonController& you = player();
  Health& health = *you.getComponent<Health>();
  SceneController& scene = h.object("SceneController").addComponent<SceneController>();
  Event<>::HandlerId handler = 0;
  int called = 0;
  bool playerWasDown = false;
  double calledAt = -1;
};

TEST_F(SceneControllerTest, CallsTheGamesHandlerOnceAfterTheKitHasHandledThePlayersDeath) {
  h.frames(10, kDt);
  EXPECT_EQ(called, 0);
  killPlayer();
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(playerWasDown) << "\"player dead\" written and the player down before the game hears of it";
  EXPECT_TRUE(scene.hasHandledPlayerDeath());
  health.takeDamage(hit(30), true);
  CharacterNotifications::onPlayerDeath.raise();  // a second notification, from anywhere
  h.frames(10, kDt);
  EXPECT_EQ(called, 1);
}

// 1.9 s of play, a paused second that must not count, then 0.2 s more makes 2.1 s, just past the
// delay of 2.
TEST_F(SceneControllerTest, WaitsItsDelayInGameTime) {
  scene.delay = 2;
  const double diedAt = h.time().time;
  killPlayer();
  h.seconds(1.9, kDt);
  EXPECT_EQ(called, 0);
  h.time().timeScale = 0;  // paused: the wait stands still
  h.seconds(1.0, kDt);
  EXPECT_EQ(called, 0);
  h.time().timeScale = 1;
  h.seconds(0.2, kDt);
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(calledAt - diedAt, 2.0, 2 * kDt);
}

// The player still dies here; only the controller's reaction is missing.
TEST_F(SceneControllerTest, ADisabledControllerHandlesNothing) {
  scene.setEnabled(false);
  killPlayer();
  h.frames(2, kDt);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(scene.hasHandledPlayerDeath());
}

}  // namespace
}  // namespace quench::character
