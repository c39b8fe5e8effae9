/*
 * Runs the player's controller on the scene's floor and checks walking, aiming, striking, hit
 * triggers and death. Input goes in through the harness axes and buttons, frames are stepped, and
 * the body's position and facing or the other characters' health are read back. The base fixture
 * supplies a player and a plain object as its camera; derived fixtures add harmless targets to
 * strike, or a gun and a listener for the death notification. Most checks measure motion over a
 * set time, so the start position is taken just before it.
 */
#include "packages/character/ThirdPersonController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "packages/character/CharacterNotifications.h"
#include "packages/character/LimpFall.h"
#include "tests/packages/character/CharacterScene.h"

namespace quench::character {
namespace {

using testing::CharacterScene;
using testing::flat;
using testing::kDt;

class ThirdPersonControllerTest : public CharacterScene {
 protected:
  ThirdPersonControllerTest() {
    view.transform().setPosition({0, 3, -4});
    // A bare transform is enough to steer by: no Camera component is needed when the controller is
    // given one directly.
    controller.cameraTransform = &view.transform();
    h.frames(2, kDt);  // settle on the floor
  }
  ~ThirdPersonControllerTest() override { h.input().releaseAll(); }

  // The axes keep their values until set again, so one call holds the stick over however many
  // frames follow.
  void stick(float horizontal, float vertical) {
    h.input().setAxis("Horizontal", horizontal);
    h.input().setAxis("Vertical", vertical);
  }

  GameObject& view = h.object("View");
  // The player must be made before the two members below, which are taken from it.
  ThirdPersonController& controller = player();
  Transform& body = controller.transform();
  Health& health = *controller.getComponent<Health>();
};

struct FacingCase {
  const char* name;
  float cameraYaw;  ///< (degrees)
  float horizontal, vertical;
  Vector3 expected;  ///< direction of travel on the ground
};

// Travel is the stick's direction turned by the camera's yaw, with yaw 90 looking along +x. In the
// last row the stick (1, 1) points 45 degrees right of ahead, and 45 + 45 = 90 gives +x.
const FacingCase kFacing[] = {
    {"forward, camera looking north", 0, 0, 1, {0, 0, 1}},
    {"forward, camera looking east", 90, 0, 1, {1, 0, 0}},
    {"right, camera looking east", 90, 1, 0, {0, 0, -1}},
    {"back, camera looking west", -90, 0, -1, {1, 0, 0}},
    {"left, camera looking south", 180, -1, 0, {1, 0, 0}},
    {"diagonal, camera looking north-east", 45, 1, 1, {1, 0, 0}},
};

TEST_F(ThirdPersonControllerTest, MovesRelativeToTheCamerasFacingAtWalkSpeedAndTurnsThatWay) {
  for (const FacingCase& c : kFacing) {
    SCOPED_TRACE(c.name);
    // Back to the middle for each row, so that the walks do not add up. The body keeps the facing
    // of the row before and has to turn out of it.
    body.setPosition({0, 0, 0});
    // Pitched down like a follow camera: only the facing on the ground counts.
    view.transform().setEulerAngles({25, c.cameraYaw, 0});
    stick(c.horizontal, c.vertical);
    const Vector3 from = body.position();
    // Over one second the distance in metres equals the speed, so it compares directly with
    // walkSpeed. The tolerance leaves room for getting under way.
    h.seconds(1.0, kDt);
    const Vector3 moved = flat(body.position() - from);
    EXPECT_NEAR(moved.length(), controller.walkSpeed, 0.25f) << "a diagonal stick is no faster than a straight one";
    EXPECT_GT(Vector3::dot(moved.normalized(), c.expected), 0.99f);
    EXPECT_GT(Vector3::dot(flat(body.forward()).normalized(), c.expected), 0.99f) << "turned toward the motion";
    EXPECT_NEAR(body.position().y, 0, 0.05f) << "walks on the floor";
  }
}

// Two fallbacks in turn: the tagged main camera, looking along -x at yaw -90, and then the world's
// +z once that camera is inactive. The stick stays forward throughout, so only the source of the
// facing changes.
TEST_F(ThirdPersonControllerTest, WithoutACameraOfItsOwnItGoesByTheMainCamera) {
  controller.cameraTransform = nullptr;
  GameObject& main = h.object("Main Camera");
  main.setTag("MainCamera");
  main.addComponent<Camera>();
  main.transform().setEulerAngles({20, -90, 0});  // looking west
  stick(0, 1);
  h.seconds(0.5, kDt);
  EXPECT_LT(body.position().x, -1.5f);
  EXPECT_NEAR(body.position().z, 0, 0.05f);

  main.setActive(false);  // no camera at all: the world's north is ahead
  body.setPosition({0, 0, 0});
  h.seconds(0.5, kDt);
  EXPECT_GT(body.position().z, 1.5f);
  EXPECT_NEAR(body.position().x, 0, 0.05f);
}

// Placed 3 m up, the body must be in the air and already lower after one frame. The later second
// without input shows that it neither slides nor sinks once landed.
TEST_F(ThirdPersonControllerTest, FallsUntilGroundedAndStandsStillWithoutInput) {
  body.setPosition({2, 3, 2});
  h.frames(1, kDt);
  EXPECT_FALSE(controller.getComponent<CharacterController>()->isGrounded());
  EXPECT_LT(body.position().y, 3.0f);
  ASSERT_TRUE(runUntil([&] { return controller.getComponent<CharacterController>()->isGrounded(); }, 2.0f));
  EXPECT_NEAR(body.position().y, 0, 0.05f);
  const Vector3 rest = body.position();
  h.seconds(1.0, kDt);
  EXPECT_LT(Vector3::distance(body.position(), rest), 0.01f);
}

TEST_F(ThirdPersonControllerTest, StopsAtAWall) {
  wall("Wall", {0, 1, 5}, {6, 2, 1});  // its near face at z = 4.5
  stick(0, 1);
  h.seconds(3.0, kDt);
  // The capsule's centre stops one radius short of the wall's face. The upper bound rules out
  // going into the wall, the lower one stopping well before it.
  const float capsuleRadius = controller.getComponent<CharacterController>()->radius;
  EXPECT_LE(body.position().z, 4.5f - capsuleRadius + 0.01f);
  EXPECT_GT(body.position().z, 4.5f - capsuleRadius - 0.1f) << "walked right up to it";
  EXPECT_NEAR(body.position().x, 0, 0.05f);
}

TEST_F(ThirdPersonControllerTest, AimingWalksSlowerAndFacesWhereTheCameraLooks) {
  auto* rig = &view.addComponent<ThirdPersonCamera>();
  controller.cameraRig = rig;
  view.transform().setEulerAngles({10, 0, 0});
  controller.setAiming(true);
  EXPECT_TRUE(rig->isAiming()) << "the camera is told";
  stick(1, 0);  // strafe right
  // The stick points right while the camera looks along +z, so travel (+x) and facing (+z) differ.
  // Outside aiming the body would turn toward the travel.
  const Vector3 from = body.position();
  h.seconds(1.0, kDt);
  // The rig moved the camera; it keeps looking north, so the strafe stays along +x.
  const Vector3 moved = flat(body.position() - from);
  EXPECT_NEAR(moved.length(), controller.aimWalkSpeed, 0.2f);
  EXPECT_GT(moved.normalized().x, 0.99f);
  EXPECT_GT(body.forward().z, 0.99f) << "faces the camera's way, not the strafe";
  controller.setAiming(false);
  EXPECT_FALSE(rig->isAiming());
}

class ThirdPersonAttackTest : public ThirdPersonControllerTest {
 protected:
  // A guard that neither looks for the player nor hits back, `ahead` metres in front.
  AICharacter& dummy(Vector3 at) {
    // Made without a navigation agent. Together with no sight and no attack damage this keeps the
    // target where it was put and the player's health untouched.
    AICharacter& a = ai(at, false, "Dummy");
    a.sightRange = 0;
    a.attackDamage = 0;
    return a;
  }
};

// Each target tests one limit. The side one is about 31 degrees off straight ahead and 1.17 m
// away, so it is struck; the one behind is as near as the front one but in the wrong direction;
// the far one is straight ahead but out of reach.
TEST_F(ThirdPersonAttackTest, AStrikeHitsTheAICharactersJustAheadOnceEach) {
  Health& front = *dummy({0, 0, 1.2f}).getComponent<Health>();
  Health& side = *dummy({0.6f, 0, 1.0f}).getComponent<Health>();
  Health& behind = *dummy({0, 0, -1.2f}).getComponent<Health>();
  Health& far = *dummy({0, 0, 4}).getComponent<Health>();
  // One frame runs after the targets are added and before the strike.
  h.frames(1, kDt);

  // The return value is the number of characters struck, here the front and the side one.
  EXPECT_EQ(controller.attack(), 2);
  EXPECT_FLOAT_EQ(front.health, 100 - controller.attackDamage);
  EXPECT_FLOAT_EQ(side.health, 100 - controller.attackDamage);
  EXPECT_FLOAT_EQ(behind.health, 100);
  EXPECT_FLOAT_EQ(far.health, 100);
  ASSERT_TRUE(front.lastHitReaction());
  EXPECT_EQ(front.lastHitReaction()->side, HitSide::Back) << "the dummies face +z; the player strikes from behind them";
  EXPECT_EQ(health.health, 100) << "the player does not strike itself";
}

TEST_F(ThirdPersonAttackTest, StrikesWaitForTheCooldownAndComeFromTheAttackButton) {
  Health& target = *dummy({0, 0, 1.2f}).getComponent<Health>();
  h.frames(1, kDt);
  EXPECT_EQ(controller.attack(), 1);
  EXPECT_EQ(controller.attack(), 0) << "still cooling down";
  // Slightly longer than the cooldown, so rounding in the frame steps cannot leave a remainder
  // that would swallow the press.
  h.seconds(controller.attackCooldown + 0.05, kDt);

  // Held for one frame and released for the next. With the direct call above that makes two
  // strikes in total, the refused call adding none.
  h.input().setButton("Fire2", true);
  h.frames(1, kDt);
  h.input().setButton("Fire2", false);
  h.frames(1, kDt);
  EXPECT_FLOAT_EQ(target.health, 100 - 2 * controller.attackDamage) << "the button strikes once per press";
}

TEST_F(ThirdPersonControllerTest, AHitSetsTheTriggerOfTheSideItCameFrom) {
  const std::pair<Vector3, const char*> cases[] = {
      {{0, 1, 6}, "HitFront"}, {{0, 1, -6}, "HitBack"}, {{6, 1, 0}, "HitRight"}, {{-6, 1, 0}, "HitLeft"}};
  // The system that advances animators is not part of the base scene, so it is added here; the
  // trigger is taken up during the frame after the hit.
  h.world().addSystem<AnimationSystem>();
  // An animator with a state per side, entered from anywhere by the side's trigger.
  Animator& anim = controller.gameObject().addComponent<Animator>();
  anim.addState({.name = "Idle"});
  for (auto [at, trigger] : cases) {
    anim.addParameter(trigger, AnimatorParameterType::Trigger);
    anim.addState({.name = trigger});
    anim.addTransition({.from = "*", .to = trigger, .conditions = {{.parameter = trigger,
                                                                    .mode = AnimatorConditionMode::Trigger}}});
  }
  // Facing +z makes the offsets in the table match the side names; any other rotation would shift
  // them.
  body.setRotation(Quaternion::identity());
  GameObject& shooter = h.object("Shooter");
  for (auto [at, trigger] : cases) {
    SCOPED_TRACE(trigger);
    // Back to Idle before each hit, so the state found afterwards comes from this row's trigger
    // and not from the last.
    anim.play("Idle");
    shooter.transform().setPosition(body.position() + at);
    health.takeDamage(CharacterScene::hit(1, &shooter.transform()), true);
    h.frames(1, kDt);
    EXPECT_EQ(anim.currentState(), trigger);
  }
}

// Counts death notifications and notes, at the moment one arrives, whether the log line was
// already written. The notification is static, so the destructor must take the handler out before
// the captured fixture goes.
class PlayerDeathTest : public ThirdPersonControllerTest {
 protected:
  PlayerDeathTest() {
    deaths = CharacterNotifications::onPlayerDeath.add([this] {
      ++raised;
      loggedFirst = h.log().contains("player dead");
    });
    gun.transform().setPosition({0, 1, 6});  // ahead of the player
  }
  ~PlayerDeathTest() override { CharacterNotifications::onPlayerDeath.remove(deaths); }

  GameObject& gun = h.object("Gun");
  Event<>::HandlerId deaths = 0;
  int raised = 0;
  bool loggedFirst = false;
};

// Two hits of 60 against 100 health: the first leaves 40 and must raise nothing, the second kills.
// Further hits and setting health to 0 again must not repeat the notification or the log line.
TEST_F(PlayerDeathTest, AtZeroHealthLogsPlayerDeadAndRaisesTheNotificationOnceEvenWhenHitsGoOn) {
  health.takeDamage(hit(60, &gun.transform()), true);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(controller.isDead());
  health.takeDamage(hit(60, &gun.transform()), true);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(loggedFirst) << "\"player dead\" is written before the notification";
  EXPECT_TRUE(controller.isDead());

  for (int i = 0; i < 3; ++i) {
    health.takeDamage(hit(10, &gun.transform()), true);
    h.frames(5, kDt);
  }
  health.setHealth(0);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(h.log().count("player dead"), 1);
}

TEST_F(PlayerDeathTest, TheDeadPlayerTakesNoInputAndFallsLimpAwayFromTheShooter) {
  health.takeDamage(hit(100, &gun.transform()), true);
  EXPECT_FALSE(controller.getComponent<CharacterController>()->enabled()) << "the limp body does not block";
  // Taken after the death, so what follows shows that a held stick no longer moves the body.
  const Vector3 at = body.position();
  stick(0, 1);
  EXPECT_EQ(controller.attack(), 0);
  controller.setAiming(true);
  EXPECT_FALSE(controller.isAiming());
  h.seconds(1.5, kDt);
  EXPECT_LT(Vector3::distance(flat(body.position()), flat(at)), 0.01f);

  ASSERT_NE(controller.getComponent<LimpFall>(), nullptr) << "no Animator here: the procedural fall";
  EXPECT_TRUE(controller.getComponent<LimpFall>()->hasFallen());
  // The shot came from +z, so the head goes to -z, nearly flat on the floor.
  EXPECT_LT(body.up().z, -0.95f);
  EXPECT_LT(std::fabs(body.up().y), 0.2f);
}

// Needs only the type registry, so it runs without a scene. The argument kinds are checked too,
// since a binding by name depends on them as well as on the method being there.
TEST(ThirdPersonControllerType, IsDescribedWithItsOperationsForScenesToBind) {
  const ComponentType* type = TypeRegistry::find("ThirdPersonController");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"cameraTransform", "cameraRig", "walkSpeed", "attackDamage", "attackButton"})
    EXPECT_NE(type->findField(field), nullptr) << field;
  ASSERT_NE(type->findMethod("setAiming"), nullptr);
  EXPECT_EQ(type->findMethod("setAiming")->arg, ArgKind::Bool);
  ASSERT_NE(type->findMethod("attack"), nullptr);
  EXPECT_EQ(type->findMethod("attack")->arg, ArgKind::None);
}

}  // namespace
}  // namespace quench::character
