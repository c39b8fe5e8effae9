/*
 * Checks that aiming a rifle slows the third-person camera and hides the player's body, and that
 * lowering the scope undoes both. The view takes the aim state from the rifle and the speeds from
 * the two look components, then applies them when a frame runs. Hence each change of aim is
 * followed by one frame before anything is compared.
 */
#include "game/weapons/ScopeView.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/weapons/SnaiperRifle.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/look/MouseLook.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(ScopeViewTest, TheRigTurnsAtTheScopesSpeedsAndTheBodyHidesWhileScoped) {
  testing::Harness h;
  GameObject& cam = h.object("Camera");
  auto& rig = cam.addComponent<character::ThirdPersonCamera>();
  rig.sensitivityX = 4;
  rig.sensitivityY = 3;
  auto& cameraLook = cam.addComponent<look::MouseLook>();
  cameraLook.setEnabled(false);
  cameraLook.sensitivityX = cameraLook.sensitivityY = 10;
  GameObject& player = h.object("Player");
  player.setTag("Player");
  auto& playerLook = player.addComponent<look::MouseLook>();
  playerLook.setEnabled(false);
  GameObject& body = h.object("Body", &player);
  auto& torso = h.object("Torso", &body).addComponent<MeshRenderer>();
  auto& rifle = h.object("Rifle").addComponent<SnaiperRifle>();
  rifle.setEnabled(false);
  rifle.camera1 = &cam.transform();
  auto& view = cam.addComponent<ScopeView>();
  view.rifle = &rifle;
  view.cameraRig = &rig;
  view.cameraLook = &cameraLook;
  view.playerLook = &playerLook;
  // The renderer sits on a child of the listed object, so hiding has to reach down the hierarchy.
  view.hidden = {Ref<GameObject>(&body)};
  h.frames(1);
  EXPECT_FLOAT_EQ(rig.sensitivityX, 4) << "the open look keeps the rig's own speeds";
  EXPECT_FLOAT_EQ(rig.sensitivityY, 3);
  EXPECT_TRUE(torso.enabled());

  rifle.Aim();
  h.frames(1);
  // The rig's speed is scaled by scoped speed over open speed: 4 * 3 / 15 = 0.8 horizontally and 3
  // * 3 / 10 = 0.9 vertically.
  EXPECT_FLOAT_EQ(rig.sensitivityX, 4 * 3 / 15.0f);
  EXPECT_FLOAT_EQ(rig.sensitivityY, 3 * 3 / 10.0f);
  EXPECT_FALSE(torso.enabled());

  rifle.AimOff();
  h.frames(1);
  // The rig's own speeds come back in full, so the scaling does not build up from one aim to the
  // next.
  EXPECT_FLOAT_EQ(rig.sensitivityX, 4);
  EXPECT_FLOAT_EQ(rig.sensitivityY, 3);
  EXPECT_TRUE(torso.enabled());
}

}  // namespace
}  // namespace quench::game
