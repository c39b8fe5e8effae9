/*
 * Checks how the weapon manager picks the first weapon, cycles through three, plays their draw
 * clips and keeps hidden ones from firing. A test calls build with a start value, which makes
 * three weapon objects with animations and two disabled rifles whose aim flag the manager watches,
 * then runs one frame so the manager can choose. After that the tests call Switch and read which
 * object is active. Firing is tested through the static OnSHoot event, to which a shown gun
 * answers.
 */
#include "game/weapons/WeaponManager.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/Gun.h"
#include "game/weapons/SnaiperRifle.h"
#include "tests/game/weapons/WeaponTestKit.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

using testkit::animationWith;
using testkit::clip;

class WeaponManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { h.world().addSystem<AnimationSystem>(); }
  // The start value must be set before the frame at the end, since that frame is when the manager
  // turns it into a shown weapon.
  void build(int startValue) {
    GameObject& holder = h.object("Weapons");
    manager = &holder.addComponent<WeaponManager>();
    manager->current_Weapon = startValue;
    // Weapons 1 and 2 draw with a clip of the same name; the third has its own.
    const char* draws[] = {"SniperRifle_On", "SniperRifle_On", "RocketLauncher_On"};
    for (int i = 0; i < 3; ++i) {
      GameObject& w = h.object("Weapon" + std::to_string(i + 1), &holder);
      animationWith(w, clip("Idle", 1, true), clip(draws[i], 0.4f));
      weapons[i] = &w;
    }
    manager->weapon1 = weapons[0];
    manager->weapon2 = weapons[1];
    manager->weapon3 = weapons[2];
    // The watched rifles sit on their own objects, disabled, so only their aim flag matters.
    for (SnaiperRifle** r : {&watchedGun, &watchedRifle}) {
      *r = &h.object("Watched").addComponent<SnaiperRifle>();
      (*r)->setEnabled(false);
    }
    manager->gun = watchedGun;
    manager->snaiper_rifle = watchedRifle;
    h.frames(1);
  }
  // Gives the number, 1 to 3, of the single active weapon. With two active it gives -2 and with
  // none 0, so a wrong state can never equal a valid weapon number.
  int shown() const {
    int n = 0, which = 0;
    for (int i = 0; i < 3; ++i)
      if (weapons[i]->activeSelf()) ++n, which = i + 1;
    return n == 1 ? which : -n;  // -n flags zero or several shown
  }
  testing::Harness h;
  WeaponManager* manager = nullptr;
  GameObject* weapons[3] = {};
  SnaiperRifle* watchedGun = nullptr;
  SnaiperRifle* watchedRifle = nullptr;
};

// The weapon shown is the one after the start value: 1 gives 2 and 2 gives 3. A value of 3 wraps
// to 1, and negative ones also end at 1.
TEST_F(WeaponManagerTest, TheStartValuePicksTheFirstWeaponShown) {
  struct Case {
    int startValue, firstShown;
  };
  for (Case c : {Case{0, 1}, Case{3, 1}, Case{-1, 1}, Case{-7, 1}, Case{1, 2}, Case{2, 3}}) {
    SCOPED_TRACE("start value " + std::to_string(c.startValue));
    // Clears the objects of the previous case, so that one world serves the whole table.
    h.world().unloadSceneObjects();
    build(c.startValue);
    EXPECT_EQ(manager->current_Weapon, c.firstShown);
    EXPECT_EQ(shown(), c.firstShown) << "exactly one weapon is shown";
  }
}

TEST_F(WeaponManagerTest, SwitchCyclesThroughTheThreeAndPlaysEachDrawClip) {
  build(0);
  // Starting from weapon 1, the fourth switch passes the wrap and shows that the cycle goes on
  // after it.
  const int order[] = {2, 3, 1, 2};
  const char* clips[] = {"SniperRifle_On", "RocketLauncher_On", "SniperRifle_On", "SniperRifle_On"};
  for (int i = 0; i < 4; ++i) {
    manager->Switch();
    h.frames(1);
    EXPECT_EQ(shown(), order[i]);
    auto* anim = weapons[order[i] - 1]->getComponent<Animation>();
    EXPECT_TRUE(anim->isPlaying(clips[i])) << "draw clip of weapon " << order[i];
  }
}

TEST_F(WeaponManagerTest, ThreeSwitchesReturnToTheWeaponShownAtStart) {
  build(0);
  // No frame runs between these switches, so the active objects must change inside Switch itself.
  for (int i = 0; i < 3; ++i) manager->Switch();
  EXPECT_EQ(manager->current_Weapon, 1);
  EXPECT_EQ(shown(), 1);
}

// The manager refreshes can_change_weapons during a frame from the aim flags of both watched
// rifles, hence the frame after each change. Switch does not consult it.
TEST_F(WeaponManagerTest, SwitchingWorksWhileAWatchedWeaponAims) {
  build(0);
  EXPECT_TRUE(manager->can_change_weapons);
  for (SnaiperRifle* aiming : {watchedRifle, watchedGun}) {
    aiming->aim = true;
    h.frames(1);
    EXPECT_FALSE(manager->can_change_weapons);
    const int before = manager->current_Weapon;
    manager->Switch();
    EXPECT_NE(manager->current_Weapon, before) << "the flag is kept, not enforced";
    aiming->aim = false;
    h.frames(1);
    EXPECT_TRUE(manager->can_change_weapons);
  }
}

TEST_F(WeaponManagerTest, OnlyTheShownWeaponAnswersTheFireControl) {
  build(0);
  auto& gun = weapons[0]->addComponent<Gun>();
  gun.curAmmo = 12;
  // Lets 0.6 s pass in steps of 0.02 s, longer than the 0.4 s draw clip, before firing. The same
  // wait follows the later switches.
  h.seconds(0.6, 0.02f);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun.curAmmo, 11);
  manager->Switch();
  h.seconds(0.6, 0.02f);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun.curAmmo, 11) << "a hidden weapon is not subscribed";
  // Two more switches go from weapon 2 past 3 and back to the gun, whose count then drops from 11
  // to 10.
  manager->Switch();
  manager->Switch();
  h.seconds(0.6, 0.02f);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun.curAmmo, 10) << "shown again, it answers and kept its rounds";
}

}  // namespace
}  // namespace quench::game
