/*
 * Checks the weapon HUD against a real weapon manager holding a gun, a rifle and a rocket
 * launcher. The fixture builds the three weapons under one holder, ties the HUD to the manager and
 * to two scope buttons, and runs a frame so that the ammo text is filled before a test body
 * starts. Tests then change rounds, switch weapons or aim, run another frame, and read the text or
 * the buttons' active state, because the HUD picks up such changes during a frame. Calls to its
 * Reload act on the weapon in hand at once.
 */
#include "game/weapons/WeaponHud.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/weapons/Gun.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/SnaiperRifle.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/weapons/RocketTemplates.h"
#include "tests/game/weapons/WeaponTestKit.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

using testkit::animationWith;
using testkit::clip;

// RELOAD needs two things: no rounds left and something spare to load. So 0 with 24 spare asks for
// it and 0 with 0 does not. A count of -1 is printed as it stands and is treated as empty.
TEST(WeaponHudAmmoLine, ShowsLeftAndSpareAndAsksForAReloadWhenEmpty) {
  struct Case {
    int rounds, spare;
    const char* want;
  };
  for (Case c : {Case{12, 24, "12 / 24"}, Case{0, 24, "0 / 24  RELOAD"}, Case{0, 0, "0 / 0"}, Case{-1, 3, "-1 / 3  RELOAD"}})
    EXPECT_EQ(WeaponHud::ammoLine(c.rounds, c.spare), c.want);
}

class WeaponHudTest : public ::testing::Test {
 protected:
  // The systems go in before the objects that use them. The spare count is left at its default,
  // which the tests read as 24, and the launcher keeps its default rounds too.
  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    h.world().addSystem<AnimationSystem>();
    GameObject& holder = h.object("Weapons");
    GameObject& g = h.object("Gun", &holder);
    animationWith(g, clip("SniperRifle_On", 0.4f), clip("GunReload", 1));
    gun = &g.addComponent<Gun>();
    gun->_Reload = clip("GunReload", 1);
    gun->curAmmo = 12;
    GameObject& r = h.object("Rifle", &holder);
    animationWith(r, clip("SniperRifle_On", 0.4f), clip("R", 1), clip("On", 0.3f), clip("Off", 0.3f));
    rifle = &r.addComponent<SnaiperRifle>();
    rifle->_Reload = clip("R", 1);
    rifle->_AimOn = clip("On", 0.3f);
    rifle->_AimOff = clip("Off", 0.3f);
    rifle->curAmmo = 5;
    GameObject& l = h.object("Launcher", &holder);
    animationWith(l, clip("RocketLauncher_On", 0.4f), clip("LR", 1.5f));
    launcher = &l.addComponent<RocketLauncher>();
    launcher->_RocketLauncher = &l.transform();
    launcher->rocket = testkit::writeRocketTemplates(assets, 0, 0);
    launcher->_Reload = clip("LR", 1.5f);
    manager = &holder.addComponent<WeaponManager>();
    manager->weapon1 = &g;
    manager->weapon2 = &r;
    manager->weapon3 = &l;
    // Both fields the manager watches for aiming point to the one rifle, since the gun here is a
    // plain Gun and has no scope.
    manager->gun = manager->snaiper_rifle = rifle;

    GameObject& canvas = h.object("Canvas");
    hud = &canvas.addComponent<WeaponHud>();
    hud->manager = manager;
    hud->ammoText = &h.object("Ammo", &canvas).addComponent<Text>();
    aimButton = &h.object("Aim", &canvas);
    aimOffButton = &h.object("AimOff", &canvas);
    hud->aimButton = aimButton;
    hud->aimOffButton = aimOffButton;
    h.frames(1);
  }
  std::string ammo() const { return hud->ammoText->text; }

  testing::TempAssets assets;
  testing::Harness h;
  Gun* gun = nullptr;
  SnaiperRifle* rifle = nullptr;
  RocketLauncher* launcher = nullptr;
  WeaponManager* manager = nullptr;
  WeaponHud* hud = nullptr;
  GameObject* aimButton = nullptr;
  GameObject* aimOffButton = nullptr;
};

// The second switch lands on the launcher, whose untouched 12 rounds make the text match the gun's
// again.
TEST_F(WeaponHudTest, ShowsTheRoundsOfTheWeaponInHand) {
  EXPECT_EQ(ammo(), "12 / 24");
  manager->Switch();
  h.frames(1);
  EXPECT_EQ(ammo(), "5 / 24");
  manager->Switch();
  h.frames(1);
  EXPECT_EQ(ammo(), "12 / 24");
}

// A refill moves rounds from the spares: 0 / 24 becomes 12 / 12. The second half reads the rifle
// straight after Reload with no frame between, so both the switch and the refill must take effect
// inside their calls.
TEST_F(WeaponHudTest, ReloadRefillsTheWeaponInHandOnly) {
  gun->curAmmo = 0;
  rifle->curAmmo = 0;
  h.frames(1);
  EXPECT_EQ(ammo(), "0 / 24  RELOAD");
  hud->Reload();
  h.frames(1);
  EXPECT_EQ(gun->curAmmo, 12);
  EXPECT_EQ(gun->inventoryAmmo, 12);
  EXPECT_EQ(rifle->curAmmo, 0) << "the hidden rifle is not touched";
  manager->Switch();
  hud->Reload();
  EXPECT_EQ(rifle->curAmmo, 12);
  EXPECT_EQ(rifle->inventoryAmmo, 12);
}

TEST_F(WeaponHudTest, ReloadingAnEmptyLauncherAlsoLoadsARocket) {
  manager->Switch();
  manager->Switch();
  h.frames(1);
  ASSERT_NE(launcher->loadedRocket(), nullptr);
  // The launcher starts with 12 rounds, so twelve direct shots leave it with neither rounds nor a
  // rocket in place.
  for (int i = 0; i < 12; ++i) launcher->Shot(true);
  EXPECT_EQ(launcher->loadedRocket(), nullptr);
  hud->Reload();
  EXPECT_EQ(launcher->curAmmo, 12);
  EXPECT_EQ(launcher->inventoryAmmo, 12);
  // The ammo counts are already right after the call, but the new rocket is looked for only after
  // a frame has run.
  h.frames(1);
  ASSERT_NE(launcher->loadedRocket(), nullptr);
  hud->Reload();
  h.frames(1);
  int loaded = 0;
  // Counts the rocket clones hanging under the launcher. A second Reload that loaded again would
  // leave two.
  for (Transform* c : launcher->transform().children()) loaded += c->gameObject().name() == "rocket(Clone)";
  EXPECT_EQ(loaded, 1) << "a loaded launcher gets no second rocket";
}

// The aim button needs the rifle in hand and no zoom, while the aim-off button follows the zoom
// alone. That is why the latter stays up when the launcher comes out, until AimOff is called.
TEST_F(WeaponHudTest, ScopeControlsFollowTheRifleAndTheZoom) {
  EXPECT_FALSE(aimButton->activeSelf()) << "no scope on the gun";
  EXPECT_FALSE(aimOffButton->activeSelf());
  manager->Switch();
  h.frames(1);
  EXPECT_TRUE(aimButton->activeSelf());
  EXPECT_FALSE(aimOffButton->activeSelf());
  rifle->Aim();
  h.frames(1);
  EXPECT_FALSE(aimButton->activeSelf());
  EXPECT_TRUE(aimOffButton->activeSelf());
  manager->Switch();  // to the launcher, still zoomed
  h.frames(1);
  EXPECT_FALSE(aimButton->activeSelf());
  EXPECT_TRUE(aimOffButton->activeSelf()) << "the zoom can be undone from any weapon";
  rifle->AimOff();
  h.frames(1);
  EXPECT_FALSE(aimOffButton->activeSelf());
}

}  // namespace
}  // namespace quench::game
