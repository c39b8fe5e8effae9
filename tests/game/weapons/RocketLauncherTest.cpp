/*
 * Drives a rocket launcher through presses of the fire control and two kinds of reload, counting
 * rockets and rounds. A loaded rocket is a child of the launcher; firing detaches it into a root
 * object with Activate set, and the helpers tell the two states apart that way. Ammunition and the
 * loaded rocket are separate things: a press needs a rocket in place, and a full magazine alone
 * fires nothing. The templates come from disk, so the fixture owns a temporary assets folder
 * beside the scene.
 */
#include "game/weapons/RocketLauncher.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/Rocket.h"
#include "tests/game/weapons/RocketTemplates.h"
#include "tests/game/weapons/WeaponTestKit.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

using testkit::animationWith;
using testkit::clip;

class RocketLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    h.world().addSystem<AnimationSystem>();
    h.world().addSystem<ParticleSimulation>();
    GameObject& l = h.object("Launcher");
    animationWith(l, clip("Idle", 1, true), clip("Reload", 1.5f), clip("Shoot", 0.3f));
    l.addComponent<AudioSource>();
    GameObject& respawn = h.object("RocketRespawn", &l);
    // Half a metre ahead of the launcher's own origin, so a rocket placed at the origin by mistake
    // would miss the respawn point by 0.5.
    respawn.transform().setLocalPosition({0, 0, 0.5f});
    launcher = &l.addComponent<RocketLauncher>();
    launcher->_RocketLauncher = &l.transform();
    launcher->RocketRespawn = &respawn.transform();
    // Speed 10 and no scatter, so fired rockets fly straight.
    launcher->rocket = testkit::writeRocketTemplates(assets, 10, 0);
    launcher->_Idle = clip("Idle", 1, true);
    launcher->_Reload = clip("Reload", 1.5f);
    launcher->_Shoot = clip("Shoot", 0.3f);
  }
  int loadedCount() const {
    int n = 0;
    // The comparison adds 1 for each matching child; the respawn point is a child too and is left
    // out by its name.
    for (Transform* c : launcher->transform().children()) n += c->gameObject().name() == "rocket(Clone)";
    return n;
  }
  int flyingCount() {
    int n = 0;
    // Rockets about to be destroyed may still be among the roots, so they are skipped.
    for (GameObject* r : h.world().roots())
      if (r->name() == "rocket(Clone)" && !r->isBeingDestroyed() && r->getComponent<Rocket>()->Activate) ++n;
    return n;
  }
  void press() {
    GamePlayScript::OnSHoot.raise(true);
    // The frame after the event keeps presses one frame apart and lets the launcher update before
    // the next one.
    h.frames(1);
  }

  testing::TempAssets assets;
  testing::Harness h;
  RocketLauncher* launcher = nullptr;
};

TEST_F(RocketLauncherTest, TwelvePressesFireTheTwelveRocketsAndLeaveNoneLoaded) {
  h.frames(1);
  EXPECT_EQ(loadedCount(), 1) << "loaded when it starts";
  for (int i = 0; i < 12; ++i) press();  // one a frame: far faster than RateOfSpeed
  // Each launch writes one log line, which makes the log a count of launches that does not depend
  // on how long the rockets survive.
  EXPECT_EQ(h.log().count("rocket"), 12);
  EXPECT_EQ(flyingCount(), 12);
  EXPECT_EQ(launcher->curAmmo, 0);
  EXPECT_EQ(loadedCount(), 0);
  // Firing leaves the spare rounds alone; they are drawn on only by a reload.
  EXPECT_EQ(launcher->inventoryAmmo, 24);

  press();
  EXPECT_EQ(h.log().count("rocket"), 12) << "nothing loaded, nothing launched";
  EXPECT_EQ(launcher->curAmmo, 0);
}

TEST_F(RocketLauncherTest, AReleaseOfTheFireControlFiresNothing) {
  h.frames(1);
  GamePlayScript::OnSHoot.raise(false);
  h.frames(1);
  EXPECT_EQ(launcher->curAmmo, 12);
  EXPECT_EQ(loadedCount(), 1);
  EXPECT_EQ(flyingCount(), 0);
}

TEST_F(RocketLauncherTest, ReloadRefillsWithoutLoadingAndReloadUnderscoreLoads) {
  h.frames(1);
  // Empties the magazine and leaves no rocket in place, the state in which the two reload methods
  // differ. Reload() then moves 12 of the 24 spare rounds.
  for (int i = 0; i < 12; ++i) press();
  launcher->Reload();
  EXPECT_EQ(launcher->curAmmo, 12);
  EXPECT_EQ(launcher->inventoryAmmo, 12);
  h.frames(1);
  EXPECT_EQ(loadedCount(), 0) << "Reload() loads no rocket";
  press();
  EXPECT_EQ(launcher->curAmmo, 12) << "so a press has nothing to fire";
  launcher->Reload_();
  h.frames(1);
  EXPECT_EQ(loadedCount(), 1);
  press();
  EXPECT_EQ(launcher->curAmmo, 11);
}

TEST_F(RocketLauncherTest, ATimedReloadLoadsASecondRocketAndRefills) {
  // Mode 4 is set before the first frame, so the start-up load and the beginning of the timed
  // reload fall together.
  launcher->rpgmode = 4;
  launcher->curAmmo = 0;
  h.frames(1);
  EXPECT_EQ(loadedCount(), 1);
  h.seconds(1.4);
  EXPECT_EQ(launcher->rpgmode, 4) << "the 1.5 s reload clip has not played out";
  // Brings the time to about 1.6 s, past the 1.5 s clip; the rounds and the second rocket arrive
  // when the mode returns to 0.
  h.seconds(0.2);
  EXPECT_EQ(launcher->rpgmode, 0);
  EXPECT_EQ(launcher->curAmmo, 12);
  EXPECT_EQ(launcher->inventoryAmmo, 12);
  ASSERT_EQ(loadedCount(), 2) << "a second rocket beside the one loaded at start";
  std::vector<GameObject*> loaded;
  for (Transform* c : launcher->transform().children())
    if (c->gameObject().name() == "rocket(Clone)") loaded.push_back(&c->gameObject());
  // The children are listed in order, so loaded[0] is the rocket that the launcher must pick.
  GameObject* first = loaded[0];
  GameObject* second = loaded[1];
  press();
  EXPECT_EQ(first->transform().parent(), nullptr) << "the first child goes first";
  EXPECT_EQ(second->transform().parent(), &launcher->transform());
}

TEST_F(RocketLauncherTest, ALoadedRocketSitsAtTheRespawnPointAndRidesAlong) {
  launcher->transform().setPosition({3, 1, 0});
  h.frames(1);
  GameObject* loaded = launcher->loadedRocket();
  ASSERT_NE(loaded, nullptr);
  EXPECT_NEAR(Vector3::distance(loaded->transform().position(), launcher->RocketRespawn->position()), 0, 1e-4f);
  EXPECT_FALSE(loaded->getComponent<Rocket>()->Activate);
  // Moved again after loading: the rocket has to follow the launcher, not merely have been put in
  // the right place once.
  launcher->transform().setPosition({-2, 1, 5});
  h.frames(1);
  EXPECT_NEAR(Vector3::distance(loaded->transform().position(), launcher->RocketRespawn->position()), 0, 1e-4f);
}

}  // namespace
}  // namespace quench::game
