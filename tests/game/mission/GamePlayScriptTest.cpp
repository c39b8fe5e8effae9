/*
 * Follows a mission through its events: kills counted toward a target, the player's death,
 * shooting, and the switch between robot and vehicle. Tests raise the shared death events or call
 * the controller, then read GameConstants, the HUD dialogs and the fire objects. The first frame
 * has to run before the mission is set up further, since the controller's start resets the
 * constants and would wipe values set earlier; BtnOk on the HUD follows where a test plays the
 * mission.
 */
#include "game/mission/GamePlayScript.h"

#include "game/enemies/Robot_Destroy.h"
#include "packages/character/CharacterNotifications.h"
#include "tests/game/mission/MissionFixture.h"

namespace quench::game {
namespace {

using MissionControllerTest = MissionFixture;

TEST_F(MissionControllerTest, StartResetsTheMissionState) {
  GameConstants::isGameOver = true;
  GameConstants::isfire = true;
  GameConstants::isGameStarted = true;
  GameConstants::enemyKillCount = 7;
  h.frames(1);
  EXPECT_FALSE(GameConstants::isGameOver || GameConstants::isfire || GameConstants::isGameStarted);
  EXPECT_EQ(GameConstants::enemyKillCount, 0);
  EXPECT_EQ(counterText(), "0 / 1");
}

TEST_F(MissionControllerTest, TargetReachedOpensTheFireOnceAndCountsOn) {
  h.frames(1);
  hud->BtnOk();
  Robot_Destroy::onSHootingRobotDeath.raise();
  EXPECT_TRUE(fireGroup(1).activeSelf());
  EXPECT_TRUE(firedamage->activeSelf());
  EXPECT_EQ(counterText(), "1 / 1");
  // Closed by hand, because a group left open could not show whether the second death opened it
  // again.
  fireGroup(1).setActive(false);
  character::CharacterNotifications::onAIDeath.raise();  // the kit's AI deaths count alike
  EXPECT_EQ(counterText(), "2 / 1");
  EXPECT_FALSE(fireGroup(1).activeSelf()) << "past the target nothing opens again";
}

TEST_F(MissionControllerTest, DeathsAfterTheEndDoNotOpenTheFire) {
  h.frames(1);
  hud->BtnOk();
  // The kill still counts, but once the game is over, reaching the target of 1 has no effect on
  // the fire.
  GameConstants::isGameOver = true;
  Robot_Destroy::onSHootingRobotDeath.raise();
  EXPECT_EQ(GameConstants::enemyKillCount, 1);
  EXPECT_FALSE(fireGroup(1).activeSelf());
}

TEST_F(MissionControllerTest, PlayerDeathFailsFiveSecondsOfGameTimeLaterAndPauseHoldsIt) {
  h.frames(1);
  hud->BtnOk();
  character::CharacterNotifications::onPlayerDeath.raise();
  EXPECT_TRUE(GameConstants::isGameOver);
  // Unpaused time adds up to 3 + 1.9 = 4.9 s, still short of five, and the last 0.2 s takes it to
  // 5.1. The 20 s spent paused would be more than enough on their own if they counted.
  h.seconds(3, 0.1f);
  hud->Btn_Paused();
  h.seconds(20, 0.1f);
  EXPECT_FALSE(active(hud->dia_failed)) << "paused time does not count";
  hud->Btn_Resume();
  h.seconds(1.9, 0.1f);
  EXPECT_FALSE(active(hud->dia_failed));
  h.seconds(0.2, 0.1f);
  EXPECT_TRUE(active(hud->dia_failed));
  character::CharacterNotifications::onPlayerDeath.raise();  // a second death does nothing
  EXPECT_EQ(h.world().scheduler().routineCount(), 0u);
}

TEST_F(MissionControllerTest, ADeathNeverFailsAMissionAlreadyWon) {
  h.frames(1);
  hud->BtnOk();
  // Won by an objective: the success dialog is open and isGameOver stays false.
  hud->Dia_Success();
  character::CharacterNotifications::onPlayerDeath.raise();
  // Six seconds outlast the five-second delay, so a failure still pending would have opened its
  // dialog by now.
  h.seconds(6, 0.1f);
  EXPECT_FALSE(active(hud->dia_failed));
  EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(MissionControllerTest, ShootReachesSubscribersOnlyAndDisablingUnsubscribes) {
  h.frames(1);
  int shots = 0;
  bool last = false;
  controller->shoot(true);  // nobody listens: nothing happens
  auto id = GamePlayScript::OnSHoot.add([&](bool f) {
    ++shots;
    last = f;
  });
  controller->shoot(false);
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(last);
  GamePlayScript::OnSHoot.remove(id);
  // The events are static and do not end with the controller, so it has to take its handlers off
  // them when disabled or it would go on reacting.
  controller->setEnabled(false);
  EXPECT_EQ(UIScript::onLoadLevelData.handlerCount(), 0u);
  EXPECT_EQ(Robot_Destroy::onSHootingRobotDeath.handlerCount(), 0u);
}

TEST_F(MissionControllerTest, FormSwitchTogglesBetweenRobotAndVehicle) {
  auto make = [&](const char* name, bool on) {
    GameObject& g = h.object(name);
    g.setActive(on);
    return &g;
  };
  GameObject* car = make("P_car", false);
  controller->P_car = car;
  controller->P_Ch = make("P_Ch", true);
  controller->Ch_cam = make("Ch_cam", true);
  controller->Ch_Canvas = make("Ch_Canvas", true);
  controller->Car_Cnvas = make("Car_Cnvas", false);
  controller->Car_Cam = make("Car_Cam", false);
  controller->image = make("image", false);
  GameObject& carBody = h.object("carBody");
  controller->playercar = &carBody.transform();
  h.frames(1);
  player->transform().setPosition({1, 2, 3});
  controller->Change_Player();
  EXPECT_EQ(controller->a, 1);
  EXPECT_FALSE(controller->P_Ch->activeSelf());
  EXPECT_TRUE(controller->Car_Cam->activeSelf());
  EXPECT_FALSE(car->activeSelf()) << "the car appears 0.1 s later";
  // The robot stands at y 2 and the car body is expected at y 6, four units higher.
  EXPECT_FLOAT_EQ(carBody.transform().position().y, 6);
  h.seconds(0.15, 0.05f);
  EXPECT_TRUE(car->activeSelf());
  // Switching back works the other way round: the robot is brought to where the car body is now,
  // at x 9.
  carBody.transform().setPosition({9, 0, 9});
  controller->Change_Player();
  EXPECT_EQ(controller->a, 0);
  EXPECT_TRUE(controller->P_Ch->activeSelf());
  EXPECT_FALSE(car->activeSelf());
  EXPECT_FLOAT_EQ(player->transform().position().x, 9);
}

}  // namespace
}  // namespace quench::game
