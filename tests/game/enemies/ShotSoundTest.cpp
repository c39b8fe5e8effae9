/*
 * Checks that each shot of a gun produces one one-shot sound, by counting audio events while the
 * gun's rate and range flag change. The gun, its muzzle emitter and the sound component are wired
 * by hand, and frames then drive them together.
 */
#include "game/enemies/ShotSound.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "game/enemies/Robot_Gun.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(ShotSoundTest, EveryShotOfTheGunIsHeard) {
  testing::Harness h;
  AudioSystem& audio = h.world().addSystem<AudioSystem>(AudioSettings{false, {}, 10000});
  h.world().addSystem<ParticleSimulation>();
  h.object("Listener").addComponent<AudioListener>();
  h.object("Player").setTag("Player");
  GameObject& robot = h.object("Robot");
  Robot_Move& move = robot.addComponent<Robot_Move>();
  // Switched off so that it cannot overwrite the CanShoot value the test sets.
  move.setEnabled(false);
  move.CanShoot = true;
  GameObject& muzzle = h.object("Muzzle", &robot);
  muzzle.addComponent<ParticleSystem>().playOnAwake = false;
  auto& source = muzzle.addComponent<AudioSource>();
  source.playOnAwake = false;
  auto& sound = muzzle.addComponent<ShotSound>();
  sound.source = &source;
  sound.clip = std::make_shared<AudioClip>();
  Robot_Gun& gun = robot.addComponent<Robot_Gun>();
  gun.robot_move = &move;
  gun._MuzzleFlash = {&muzzle.transform()};
  sound.gun = &gun;
  gun.RateOfSpeed = 0;  // a shot in every frame

  h.frames(3, 0.125f);
  // Counts over the whole event list, so the expected numbers are running totals.
  auto oneShots = [&] {
    int n = 0;
    for (const AudioEvent& e : audio.events()) n += e.kind == AudioEventKind::OneShot;
    return n;
  };
  EXPECT_EQ(oneShots(), 3);

  gun.RateOfSpeed = 0.5f;  // now every fifth frame
  h.frames(20, 0.125f);
  // At 0.125 s per frame the counter first exceeds 0.5 in the fifth frame after a shot, so 20
  // frames add 4 sounds to the first 3.
  EXPECT_EQ(oneShots(), 3 + 4);
  move.CanShoot = false;
  h.frames(20, 0.125f);
  EXPECT_EQ(oneShots(), 3 + 4) << "silent while the player is out of range";
}

}  // namespace
}  // namespace quench::game
