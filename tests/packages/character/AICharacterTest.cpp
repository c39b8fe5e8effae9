/*
 * Runs computer-controlled characters against a motionless player and checks how they notice,
 * chase, hit, get stunned and die. The fixture builds the scene, bakes the navigation floor and
 * records the hits on the player and the death notifications. Tests then adjust a character's
 * public settings, move the player by hand and let simulated time pass. A derived fixture adds a
 * shooter to the same scene and silences the melee guard. Distances between the placed characters
 * and their ranges decide who sees or reaches whom.
 */
#include "packages/character/AICharacter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TypeInfo.h"
#include "packages/character/CharacterNotifications.h"
#include "packages/character/LimpFall.h"
#include "tests/packages/character/CharacterScene.h"

namespace quench::character {
namespace {

using testing::CharacterScene;
using testing::flat;
using testing::kDt;

// A player standing still at (0, 0, 8) and a guard at (0, 0, -4), 12 m apart on a baked floor.
class AICharacterTest : public CharacterScene {
 protected:
  // The members below are initialised before this body runs, so the handlers can refer to them.
  // The floor is baked once the player and the guard stand on it, and one frame then runs before a
  // test begins.
  AICharacterTest() {
    playerHealth.onReceiveDamage.add([this](Health&, const DamageData& d) {
      hitTimes.push_back(h.time().time);
      lastHit = d;
    });
    deaths = CharacterNotifications::onAIDeath.add([this] {
      ++aiDeaths;
      // Read inside the handler because only then does it show what had been logged at the moment
      // of the notification; a check afterwards could not tell the order.
      deadLoggedFirst = h.log().contains("dead");
    });
    EXPECT_TRUE(nav.bake(h.world()));
    guard.sightRange = 20;
    guard.attackInterval = 1;
    guard.attackDamage = 10;
    h.frames(1, kDt);
  }
  // The event is static and outlives the fixture, so a handler left behind would call into a
  // destroyed object.
  ~AICharacterTest() override { CharacterNotifications::onAIDeath.remove(deaths); }

  float gap() const { return flat(guard.transform().position() - playerObject.transform().position()).length(); }

  // The order of these declarations matters: members are initialised from top to bottom, and later
  // references are taken from earlier ones.
  ThirdPersonController& you = player({0, 0, 8});
  GameObject& playerObject = you.gameObject();
  Health& playerHealth = *you.getComponent<Health>();
  AICharacter& guard = ai({0, 0, -4});
  Health& guardHealth = *guard.getComponent<Health>();
  NavMeshAgent& agent = *guard.getComponent<NavMeshAgent>();
  std::vector<double> hitTimes;
  DamageData lastHit;
  Event<>::HandlerId deaths = 0;
  int aiDeaths = 0;
  bool deadLoggedFirst = false;
};

TEST_F(AICharacterTest, ChasesThePlayerInSightAndHitsAtItsInterval) {
  ASSERT_TRUE(runUntil([&] { return gap() <= guard.attackRange; }, 8.0f)) << "still " << gap() << " m away";
  EXPECT_TRUE(guard.isEngaged());
  // At one hit a second, 3.5 s hold three or four hits; the upper bound of five leaves room for
  // one at the moment the guard came into range.
  h.seconds(3.5, kDt);
  ASSERT_GE(hitTimes.size(), 3u);
  EXPECT_LE(hitTimes.size(), 5u);
  for (size_t i = 1; i < hitTimes.size(); ++i)
    EXPECT_NEAR(hitTimes[i] - hitTimes[i - 1], guard.attackInterval, kDt * 1.5) << "hit " << i;
  // Four hits, for example, leave 100 - 10 x 4 = 60.
  EXPECT_FLOAT_EQ(playerHealth.health, 100.0f - 10.0f * static_cast<float>(hitTimes.size()));
  EXPECT_EQ(guard.attackCount(), static_cast<int>(hitTimes.size()));
  EXPECT_EQ(lastHit.sender.get(), &guard.transform());
  EXPECT_EQ(lastHit.receiver.get(), &playerObject.transform());
  EXPECT_EQ(lastHit.attackName, "Punch");
  // A dot product above 0.95 means that the guard faces within about 18 degrees of the player.
  EXPECT_GT(Vector3::dot(flat(guard.transform().forward()).normalized(),
                         flat(playerObject.transform().position() - guard.transform().position()).normalized()),
            0.95f)
      << "faces the player it hits";
}

TEST_F(AICharacterTest, AGuardIgnoresAPlayerOutOfSightAndGoesBackToItsPostWhenTheChaseIsLost) {
  // The player starts 12 m away, twice this range.
  guard.sightRange = 6;
  h.seconds(2.0, kDt);
  EXPECT_FALSE(guard.isEngaged());
  EXPECT_LT(flat(guard.transform().position() - guard.post()).length(), 0.1f);

  // 5 m from the guard's post, inside the 6 m range.
  playerObject.transform().setPosition({0, 0, 1});  // steps into sight
  ASSERT_TRUE(runUntil([&] { return gap() < 3.0f; }, 4.0f));
  // More than 20 m from the guard, far beyond its sight.
  playerObject.transform().setPosition({15, 0, 15});  // runs off, out of sight
  h.frames(2, kDt);
  EXPECT_FALSE(guard.isEngaged());
  EXPECT_TRUE(runUntil([&] { return flat(guard.transform().position() - guard.post()).length() < 0.5f; }, 8.0f))
      << "back at its post";
  EXPECT_TRUE(hitTimes.empty());
}

// Uses the same range and positions as the guard test, so the role alone accounts for the
// different outcome: a fighter stays engaged and closes the distance.
TEST_F(AICharacterTest, AFighterOnceRousedChasesAPlayerWhoLeavesItsSight) {
  guard.role = AICharacter::Role::Fighter;
  guard.sightRange = 6;
  playerObject.transform().setPosition({0, 0, 1});
  ASSERT_TRUE(runUntil([&] { return guard.isEngaged(); }, 1.0f));
  playerObject.transform().setPosition({15, 0, 15});
  ASSERT_TRUE(runUntil([&] { return gap() <= guard.attackRange; }, 12.0f)) << "still " << gap() << " m away";
  EXPECT_TRUE(guard.isEngaged());
}

TEST_F(AICharacterTest, AHitStopsItForAMomentAndRousesIt) {
  // Too short to notice the player 12 m away, so only the hit can rouse the guard.
  guard.sightRange = 3;
  guard.hitStunTime = 0.5f;
  h.frames(1, kDt);
  ASSERT_FALSE(guard.isEngaged());
  guardHealth.takeDamage(hit(5, &playerObject.transform()), true);
  h.frames(1, kDt);
  EXPECT_TRUE(guard.isEngaged()) << "a hit rouses it, though the player is out of sight";
  EXPECT_TRUE(agent.isStopped);
  const Vector3 stunnedAt = guard.transform().position();
  // Still within the 0.5 s stun; the second that follows takes it well past the end.
  h.seconds(0.4, kDt);
  EXPECT_LT(Vector3::distance(guard.transform().position(), stunnedAt), 0.05f);
  h.seconds(1.0, kDt);
  EXPECT_FALSE(agent.isStopped);
  EXPECT_GT(Vector3::distance(guard.transform().position(), stunnedAt), 0.5f) << "then it comes for the player";
}

TEST_F(AICharacterTest, AtZeroHealthItDiesOnceFallsLimpAndIsRemovedLater) {
  guard.removeDelay = 2;
  GameObject& guardObject = guard.gameObject();
  // The fixture's plain references cannot tell whether the object still exists, whereas this one
  // tests false once it has been removed.
  const Ref<GameObject> ref(&guardObject);
  guardHealth.takeDamage(hit(60, &playerObject.transform()), true);
  EXPECT_EQ(aiDeaths, 0);
  // The two hits add up to 120. Death is handled inside the call, since the count is checked
  // before any frame runs.
  guardHealth.takeDamage(hit(60, &playerObject.transform()), true);
  EXPECT_EQ(aiDeaths, 1);
  EXPECT_TRUE(deadLoggedFirst) << "\"dead\" is written before the notification";
  EXPECT_TRUE(guard.isDead());
  EXPECT_FALSE(agent.enabled());
  EXPECT_FALSE(guardObject.getComponent<CapsuleCollider>()->enabled()) << "the body no longer blocks or catches hits";

  // Hitting the body again must not cause a second death or a second log line.
  guardHealth.takeDamage(hit(10, &playerObject.transform()), true);
  h.seconds(1.5, kDt);
  EXPECT_EQ(aiDeaths, 1);
  EXPECT_EQ(h.log().count("dead"), 1);
  EXPECT_TRUE(ref) << "still lying there";
  EXPECT_TRUE(hitTimes.empty()) << "the dead do not attack";
  // Struck from the player at +z: the head goes to -z.
  EXPECT_LT(guardObject.transform().up().z, -0.9f);

  // 1.5 + 0.6 = 2.1 s since death, just past the delay of 2 s.
  h.seconds(0.6, kDt);
  EXPECT_FALSE(ref) << "removed removeDelay seconds after death";
}

TEST_F(AICharacterTest, StopsAttackingADeadPlayer) {
  // With 10 damage a punch, the second one is fatal: 15, then 5, then dead.
  playerHealth.health = 15;
  ASSERT_TRUE(runUntil([&] { return playerHealth.isDead(); }, 10.0f));
  const int attacks = guard.attackCount();
  // Time for about three more punches, if the guard did not stop.
  h.seconds(3.0, kDt);
  EXPECT_EQ(guard.attackCount(), attacks);
  EXPECT_FALSE(guard.isEngaged());
}

// A shooter without an agent, 6 m from the player, with a wall that can come between them.
class RangedAICharacterTest : public AICharacterTest {
 protected:
  // The base fixture has already baked the floor and run its first frame when the shooter is
  // created.
  RangedAICharacterTest() {
    shooter.attackKind = AICharacter::AttackKind::Ranged;
    shooter.attackRange = 10;
    shooter.attackInterval = 0.5f;
    shooter.attackDamage = 7;
    guard.sightRange = 0;  // the melee guard of the fixture stays out of it
    guard.attackDamage = 0;
  }
  AICharacter& shooter = ai({6, 0, 8}, false, "Shooter");
};

TEST_F(RangedAICharacterTest, ShootsAPlayerInRangeWhenTheRayReachesThem) {
  // At 0.5 s between shots there is time for at least two.
  h.seconds(1.2, kDt);
  ASSERT_GE(hitTimes.size(), 2u);
  EXPECT_FLOAT_EQ(playerHealth.health, 100.0f - 7.0f * static_cast<float>(hitTimes.size()));
  EXPECT_EQ(lastHit.attackName, "Shot");
  // The player stands at x = 0 and the shooter at x = 6, so a hit at 0.5 lies on the near surface,
  // not at the player's centre.
  EXPECT_NEAR(lastHit.hitPosition.x, 0.5f, 0.05f) << "on the capsule's side that faces the shooter";
}

TEST_F(RangedAICharacterTest, AWallBetweenStopsTheShots) {
  // Stands at x = 3, halfway along the line of fire.
  GameObject& cover = wall("Cover", {3, 1, 8}, {0.5f, 3, 3});
  h.seconds(2.0, kDt);
  EXPECT_TRUE(hitTimes.empty());
  EXPECT_EQ(shooter.attackCount(), 0) << "no shot wasted on the wall";
  h.world().destroy(cover);
  // Slightly longer than one attack interval, so a shot is due once the line is clear.
  h.seconds(0.6, kDt);
  EXPECT_FALSE(hitTimes.empty());
}

TEST_F(RangedAICharacterTest, APlayerBeyondRangeIsNotShot) {
  // The shooter stands 6 m from the player and has no agent to bring it closer.
  shooter.attackRange = 4;
  h.seconds(2.0, kDt);
  EXPECT_TRUE(hitTimes.empty());
}

// Looks the type up by name in the registry, so it needs no scene. The order of the role names is
// checked as well as the names themselves.
TEST(AICharacterType, IsDescribedWithItsRoleAndAttackSettings) {
  const ComponentType* type = TypeRegistry::find("AICharacter");
  ASSERT_NE(type, nullptr);
  const FieldInfo* role = type->findField("role");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->ops.kind, FieldKind::Enum);
  EXPECT_EQ(role->ops.enumNames, (std::vector<std::string>{"Guard", "Fighter"}));
  for (const char* field : {"attackKind", "sightRange", "attackRange", "attackDamage", "attackInterval", "removeDelay"})
    EXPECT_NE(type->findField(field), nullptr) << field;
}

}  // namespace
}  // namespace quench::character
