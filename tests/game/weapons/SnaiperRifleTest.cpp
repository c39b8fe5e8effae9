/*
 * Exercises a sniper rifle from trigger to target: firing rate, muzzle effect and sound, zoom,
 * reload and the timed raising and lowering of the scope. Shots come about in two ways, by the
 * OnSHoot event, whose state is held and acted on in each frame, or by calling shootRifle()
 * directly. The svumode field selects timed actions: 4 reloads, 5 raises and 6 lowers, each
 * finishing when its clip has played. Aim() and AimOff() change camera and look speeds at once,
 * while the scope picture follows in the next frame. Tests therefore wait out the firing interval
 * and then run frames as needed.
 */
#include "game/weapons/SnaiperRifle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/enemies/Robot_Destroy.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/SnaiperRifle_AimControl.h"
#include "packages/look/MouseLook.h"
#include "tests/game/weapons/WeaponTestKit.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

using testkit::animationWith;
using testkit::clip;

using quench::testing::kDt;

class SnaiperRifleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    h.world().addSystem<AnimationSystem>();
    h.world().addSystem<ParticleSimulation>();
    GameObject& cam = h.object("Camera");
    camera = &cam.addComponent<Camera>();
    cameraLook = &cam.addComponent<look::MouseLook>();
    cameraLook->setEnabled(false);  // only its speeds are read here
    GameObject& player = h.object("Player");
    // The rifle is given no reference to the player; the tag is what lets it find the look
    // component there.
    player.setTag("Player");
    playerLook = &player.addComponent<look::MouseLook>();
    playerLook->setEnabled(false);

    GameObject& r = h.object("Rifle");
    animationWith(r, clip("Idle", 1, true), clip("Reload", 1.2f), clip("Shoot", 0.2f), clip("AimOn", 0.3f),
                  clip("AimOff", 0.3f));
    source = &r.addComponent<AudioSource>();
    overlay = &r.addComponent<SnaiperRifle_AimControl>();
    GameObject& model = h.object("Blaster", &r);
    GameObject& muzzleObject = h.object("Muzzle", &model);
    muzzle = &muzzleObject.addComponent<ParticleSystem>();
    // Off at the start, so an emitting muzzle can only be the result of a shot.
    muzzle->playOnAwake = false;
    light = &muzzleObject.addComponent<Light>();
    rifle = &r.addComponent<SnaiperRifle>();
    rifle->camera1 = &cam.transform();
    rifle->MuzzleFlash = &muzzleObject.transform();
    rifle->Light = light;
    rifle->blaster = &model;
    // These repeat the names and lengths registered on the animation above. The timed tests wait
    // just short of or just past them: 1.2 s for the reload, 0.3 s for raising and lowering.
    rifle->_Idle = clip("Idle", 1, true);
    rifle->_Reload = clip("Reload", 1.2f);
    rifle->_Shoot = clip("Shoot", 0.2f);
    rifle->_AimOn = clip("AimOn", 0.3f);
    rifle->_AimOff = clip("AimOff", 0.3f);
    rifle->Shoot = std::make_shared<AudioClip>();
    // Loaded directly, so the spare rounds are still untouched when a test begins.
    rifle->curAmmo = 12;

    // A robot 10 m ahead with one body part that bullets hit.
    GameObject& root = h.object("Robot");
    root.transform().setPosition({0, 0, 10});
    robot = &root.addComponent<Robot_Destroy>();
    // High enough to outlast a whole magazine: twelve hits take 120.
    robot->Robot_health = 1000;
    robot->sniperrifle_damage = 10;
    GameObject& part = h.object("Body", &root);
    part.setTag("Weapon");
    part.addComponent<BoxCollider>().size = {2, 2, 2};
    // Each test starts with components that have already been through one frame.
    h.frames(1, kDt);
  }
  // The rifle needs more than 0.5 s between shots, so 0.6 s is enough whatever was fired before.
  void waitPastRate() { h.seconds(0.6, kDt); }

  testing::Harness h;
  Camera* camera = nullptr;
  look::MouseLook* cameraLook = nullptr;
  look::MouseLook* playerLook = nullptr;
  SnaiperRifle* rifle = nullptr;
  SnaiperRifle_AimControl* overlay = nullptr;
  AudioSource* source = nullptr;
  ParticleSystem* muzzle = nullptr;
  Light* light = nullptr;
  Robot_Destroy* robot = nullptr;
};

TEST_F(SnaiperRifleTest, HoldingFireEmptiesTheMagazineJustOverHalfASecondApart) {
  waitPastRate();
  GamePlayScript::OnSHoot.raise(true);
  std::vector<double> shots;
  int last = rifle->curAmmo;
  // The loop has to go on after the twelfth shot, so that the muzzle check below sees fire held on
  // an empty magazine.
  for (int i = 0; i < 60 * 9; ++i) {
    h.frames(1, kDt);
    // A drop in the round count marks a shot; its time is that of the frame in which it was fired.
    if (rifle->curAmmo != last) {
      shots.push_back(h.time().time);
      last = rifle->curAmmo;
    }
  }
  ASSERT_EQ(shots.size(), 12u);
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 0.5);
    // A shot can come at most one frame after the interval ends; the other half frame allows for
    // rounding.
    EXPECT_LT(shots[i] - shots[i - 1], 0.5 + 1.5 * kDt) << "the first frame past the rate";
  }
  EXPECT_EQ(rifle->curAmmo, 0);
  EXPECT_FLOAT_EQ(robot->Robot_health, 1000 - 12 * 10);
  EXPECT_FALSE(muzzle->isEmitting()) << "held on an empty magazine, the muzzle stays off";
  GamePlayScript::OnSHoot.raise(false);
  h.frames(1, kDt);
  EXPECT_FALSE(rifle->shootNow);
}

TEST_F(SnaiperRifleTest, AScopedShotHasNoMuzzleEffectOrLightButSoundsAndHits) {
  struct Case {
    bool scoped, muzzleOn;
    float lightRange;
  };
  for (Case c : {Case{false, true, 15}, Case{true, false, 0}}) {
    SCOPED_TRACE(c.scoped ? "scoped" : "open");
    if (c.scoped) {
      rifle->Aim();
    } else {
      rifle->AimOff();
    }
    waitPastRate();
    // Both cases run on the same rifle and robot, so the starting values are read again: the
    // second begins at 990 health.
    const float health = robot->Robot_health;
    const size_t sounds = source->oneShotCount();
    rifle->shootRifle();
    EXPECT_EQ(muzzle->isEmitting(), c.muzzleOn);
    EXPECT_EQ(source->oneShotCount(), sounds + 1);
    EXPECT_FLOAT_EQ(robot->Robot_health, health - 10);
    rifle->shootPointer(false);
    // The light's step runs before the frame's shot attempt, so it shows one frame on.
    h.frames(1, kDt);
    EXPECT_FLOAT_EQ(light->range, c.lightRange);
  }
}

TEST_F(SnaiperRifleTest, AClipTheSourceIsPlayingSilencesAShotButOneShotsOverlap) {
  rifle->Shoot->samples.assign(2 * 44100, 0.0f);  // two seconds, so one-shots overlap
  source->clip = std::make_shared<AudioClip>();
  // Five seconds, so the source is still busy with its own clip when the third shot comes 0.6 s
  // after play().
  source->clip->samples.assign(5 * 44100, 0.0f);
  waitPastRate();
  rifle->shootRifle();
  waitPastRate();
  rifle->shootRifle();
  EXPECT_EQ(source->oneShotCount(), 2u) << "one-shots do not make the source busy";
  source->play();
  waitPastRate();
  rifle->shootRifle();
  EXPECT_EQ(rifle->curAmmo, 9) << "the shot itself still happens";
  // The third shot comes about 1.2 s after the first, so neither two-second one-shot has ended and
  // the count is not lowered by one running out.
  EXPECT_EQ(source->oneShotCount(), 2u) << "no new sound over the source's own clip";
}

TEST_F(SnaiperRifleTest, TheScopeZoomsTheCameraAndSlowsBothLooks) {
  rifle->Aim();
  EXPECT_TRUE(rifle->aim);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30);
  EXPECT_FLOAT_EQ(camera->depth, 2);
  EXPECT_FLOAT_EQ(cameraLook->sensitivityX, 3);
  EXPECT_FLOAT_EQ(cameraLook->sensitivityY, 3);
  EXPECT_FLOAT_EQ(playerLook->sensitivityX, 3);
  EXPECT_FLOAT_EQ(playerLook->sensitivityY, 15) << "the player's vertical speed is not the scope's";
  // Aim() itself leaves the overlay alone; the rifle switches it in its frame update.
  h.frames(1, kDt);
  EXPECT_TRUE(overlay->enabled()) << "the scope picture shows while aiming";

  // Switched away while scoped: the zoom stays, the picture goes with the rifle's object.
  rifle->gameObject().setActive(false);
  h.frames(2, kDt);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30);
  // Asks for the effective state, because the overlay goes dark with its inactive object whatever
  // its own enabled flag says.
  EXPECT_FALSE(overlay->isActiveAndEnabled());

  // Called on an inactive object: as a plain method call it still resets the camera and the look
  // speeds.
  rifle->AimOff();
  EXPECT_FALSE(rifle->aim);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  EXPECT_FLOAT_EQ(camera->depth, 0);
  EXPECT_FLOAT_EQ(cameraLook->sensitivityX, 10);
  EXPECT_FLOAT_EQ(cameraLook->sensitivityY, 10);
  EXPECT_FLOAT_EQ(playerLook->sensitivityX, 15);
  rifle->gameObject().setActive(true);
  // The inactive rifle got no updates, so the overlay's own flag is cleared only in this first
  // frame back.
  h.frames(1, kDt);
  EXPECT_FALSE(overlay->enabled());
}

TEST_F(SnaiperRifleTest, AReloadLowersTheScopeRefusesShotsAndEndsWithTheRefill) {
  rifle->curAmmo = 3;
  rifle->Aim();
  // Hidden by hand, so that the check below shows the reload bringing it back.
  rifle->blaster->setActive(false);
  // With the interval already over, the refusal below can only be due to the reload.
  waitPastRate();
  rifle->svumode = 4;
  h.frames(1, kDt);
  EXPECT_FALSE(rifle->aim) << "lowered in the first frame of the reload";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  EXPECT_TRUE(rifle->blaster->activeSelf());
  rifle->shootRifle();
  EXPECT_EQ(rifle->curAmmo, 3) << "no shots while reloading";
  // Aim() takes effect even in mode 4, but the next frame lowers the scope again.
  rifle->Aim();
  h.frames(1, kDt);
  EXPECT_FALSE(rifle->aim) << "forced down again every frame";
  // The reload has already run for two frames, so this ends safely after the clip.
  h.seconds(1.25, kDt);  // past the 1.2 s reload clip
  EXPECT_EQ(rifle->svumode, 0);
  EXPECT_EQ(rifle->curAmmo, 12);
  // Nine rounds were missing from the magazine: 24 - 9 = 15.
  EXPECT_EQ(rifle->inventoryAmmo, 15);
  rifle->shootRifle();
  EXPECT_EQ(rifle->curAmmo, 11);
}

TEST_F(SnaiperRifleTest, TimedRaiseAndLowerFollowTheirClips) {
  // Mode 5 raises after the raise clip and stays in 5; mode 6 lowers after the lower clip
  // and returns to 0. Shots are allowed while raising and refused while lowering.
  rifle->svumode = 5;
  h.seconds(0.2, kDt);
  EXPECT_FALSE(rifle->aim);
  EXPECT_TRUE(rifle->blaster->activeSelf());
  // 0.2 + 0.15 = 0.35 s, just past the 0.3 s raise clip.
  h.seconds(0.15, kDt);
  EXPECT_TRUE(rifle->aim);
  EXPECT_FALSE(rifle->blaster->activeSelf());
  EXPECT_EQ(rifle->svumode, 5);
  waitPastRate();
  rifle->shootRifle();
  EXPECT_EQ(rifle->curAmmo, 11);

  // Waits while still in mode 5, so that the shot refused in mode 6 is not simply too early.
  waitPastRate();
  rifle->svumode = 6;
  rifle->shootRifle();
  EXPECT_EQ(rifle->curAmmo, 11);
  h.seconds(0.35, kDt);
  EXPECT_FALSE(rifle->aim);
  EXPECT_TRUE(rifle->blaster->activeSelf());
  EXPECT_EQ(rifle->svumode, 0);
}

TEST_F(SnaiperRifleTest, AReleaseThatArrivesWhileSwitchedOffIsLost) {
  waitPastRate();
  GamePlayScript::OnSHoot.raise(true);
  h.frames(1, kDt);
  EXPECT_EQ(rifle->curAmmo, 11);
  // Switched off and on again with no frame between, so the loss of the release does not depend on
  // time passing.
  rifle->gameObject().setActive(false);
  GamePlayScript::OnSHoot.raise(false);
  rifle->gameObject().setActive(true);
  // Long enough for one more shot but not two, since a second would need over 1 s: 11 becomes 10.
  h.seconds(0.6, kDt);
  EXPECT_EQ(rifle->curAmmo, 10) << "still firing: the release never reached it";
  // Heard this time, so another 0.6 s brings no shot.
  GamePlayScript::OnSHoot.raise(false);
  h.seconds(0.6, kDt);
  EXPECT_EQ(rifle->curAmmo, 10);
}

TEST_F(SnaiperRifleTest, ReloadRefillsAtOnce) {
  rifle->curAmmo = 3;
  rifle->inventoryAmmo = 5;
  rifle->Reload();
  // Nine rounds are missing but only five are spare, so 3 + 5 = 8.
  EXPECT_EQ(rifle->curAmmo, 8);
  EXPECT_EQ(rifle->inventoryAmmo, 0);
}

}  // namespace
}  // namespace quench::game
