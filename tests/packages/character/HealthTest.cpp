/*
 * Drives a Health component through hits and direct health changes and checks what it stores and
 * what it raises. The fixture subscribes to the reaction, damage and death events and writes them
 * into one journal in the order they arrive, so a test can compare the whole sequence at once.
 * Hits come from a builder that names the gun as sender, and tests move the gun or turn the player
 * to choose the side struck. The last test looks at the type description instead of a hit.
 */
#include "packages/character/Health.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/Harness.h"

namespace quench::character {
namespace {

class HealthTest : public ::testing::Test {
 protected:
  HealthTest() {
    // The three handlers share one journal, which makes the order between different events
    // checkable and not just their number.
    health.onHitReaction.add([this](Health&, const HitReaction& r) { journal.add(std::string("reaction ") + hitSideName(r.side)); });
    health.onReceiveDamage.add([this](Health& h, const DamageData& d) {
      // The parameter h hides the fixture's harness here. Health is read at the moment of the
      // event, so the entry shows that the loss was already applied.
      journal.add("damage " + std::to_string(d.value) + " -> " + std::to_string(static_cast<int>(h.health)));
    });
    health.onDead.add([this](Health&) { journal.add("dead"); });
  }

  // A hit like the robot gun's: from `sender`, defence ignored unless asked otherwise.
  DamageData hit(int value, bool ignoreDefense = true) {
    DamageData d;
    d.value = value;
    d.ignoreDefense = ignoreDefense;
    d.sender = &gun.transform();
    d.receiver = &player.transform();
    // The two ids differ so that a test can tell which of them a reaction took: 2 for a hit
    // reaction, 5 for a recoil.
    d.reaction_id = 2;
    d.recoil_id = 5;
    d.attackName = "Hit";
    return d;
  }

  // The harness comes first because the members below are built from it in declaration order,
  // health being added to a player that must already exist.
  quench::testing::Harness h;
  GameObject& player = h.object("player");
  GameObject& gun = h.object("gun");
  Health& health = player.addComponent<Health>();
  quench::testing::Journal journal;
};

// The gun stands at +z of an unturned player, hence the front. A hit of 7 leaves 100 - 7 = 93, and
// the damage entry already carries that 93.
TEST_F(HealthTest, AHitLowersHealthByItsValueAndRaisesReactionThenDamage) {
  EXPECT_EQ(health.health, 100);
  EXPECT_EQ(health.maxHealth, 100);
  gun.transform().setPosition({0, 0, 10});
  health.takeDamage(hit(7), true);
  EXPECT_FLOAT_EQ(health.health, 93);
  EXPECT_FLOAT_EQ(health.lastDamageTaken(), 7);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"reaction front", "damage 7 -> 93"}));
  EXPECT_FALSE(health.isDead());
}

struct DefenseCase {
  const char* name;
  float defense;
  int value;
  bool ignoreDefense;
  float expectedHealth;
};

// Defence is subtracted and the result held at zero or more: 10 - 3 = 7 leaves 93, while 10 - 15
// would be negative and leaves 100.
const DefenseCase kDefense[] = {
    {"defence lessens the hit", 3, 10, false, 93},
    {"a hit that ignores defence takes its full value", 3, 10, true, 90},
    {"defence above the value takes nothing, never heals", 15, 10, false, 100},
    {"no defence", 0, 10, false, 90},
};

TEST_F(HealthTest, DefenceIsHonouredUnlessTheHitIgnoresIt) {
  for (const DefenseCase& c : kDefense) {
    SCOPED_TRACE(c.name);
    // The rows share one Health, so the loss of the row before must be undone first.
    health.health = 100;
    health.defense = c.defense;
    health.takeDamage(hit(c.value, c.ignoreDefense), true);
    EXPECT_FLOAT_EQ(health.health, c.expectedHealth);
  }
}

struct SideCase {
  const char* name;
  Vector3 senderPosition;
  float receiverYaw;  ///< (degrees)
  HitSide expected;
};

// Sides are judged in the receiver's own frame: at yaw 90 it faces +x, so a sender at +z is on its
// left. Height is left out, and a sender straight above, with no direction on the ground, counts
// as front.
const SideCase kSides[] = {
    {"ahead", {0, 0, 5}, 0, HitSide::Front},
    {"behind", {0, 0, -5}, 0, HitSide::Back},
    {"to the right", {5, 0, 0}, 0, HitSide::Right},
    {"to the left", {-5, 0, 0}, 0, HitSide::Left},
    {"ahead and a little right", {2, 0, 5}, 0, HitSide::Front},
    {"behind and a little left", {-2, 0, -5}, 0, HitSide::Back},
    {"high above but ahead", {0, 40, 1}, 0, HitSide::Front},
    {"world +x seen by a receiver turned right", {5, 0, 0}, 90, HitSide::Front},
    {"world +z seen by a receiver turned right", {0, 0, 5}, 90, HitSide::Left},
    {"world -x seen by a receiver turned around", {-5, 0, 0}, 180, HitSide::Right},
    {"straight above", {0, 5, 0}, 0, HitSide::Front},
};

// Hits of 1 keep the player alive through the eleven rows (100 down to 89), since a dead one would
// record no further reaction.
TEST_F(HealthTest, TheReactionTurnsTowardTheSideTheSenderStandsOn) {
  for (const SideCase& c : kSides) {
    SCOPED_TRACE(c.name);
    player.transform().setEulerAngles({0, c.receiverYaw, 0});
    gun.transform().setPosition(c.senderPosition);
    health.takeDamage(hit(1), true);
    ASSERT_TRUE(health.lastHitReaction());
    EXPECT_EQ(health.lastHitReaction()->side, c.expected) << hitSideName(health.lastHitReaction()->side);
  }
}

TEST_F(HealthTest, TheFlagChoosesAHitReactionOrARecoil) {
  gun.transform().setPosition({0, 0, -3});
  health.takeDamage(hit(1), true);
  EXPECT_EQ(*health.lastHitReaction(), (HitReaction{HitReaction::Kind::Reaction, 2, HitSide::Back, "Hit"}));
  health.takeDamage(hit(1), false);
  EXPECT_EQ(*health.lastHitReaction(), (HitReaction{HitReaction::Kind::Recoil, 5, HitSide::Back, "Hit"}));
}

TEST_F(HealthTest, AHitWithoutSenderCountsAsFromTheFront) {
  DamageData d = hit(1);
  d.sender = nullptr;
  health.takeDamage(d, true);
  EXPECT_EQ(health.lastHitReaction()->side, HitSide::Front);
  gun.transform().setPosition({0, 0, -3});
  // Built before the gun is destroyed, because the hit takes the gun's transform. The gun now
  // stands behind, so a sender still being read would give Back and not Front.
  d = hit(1);
  h.world().destroy(gun);
  h.frames(1);
  health.takeDamage(d, true);
  EXPECT_EQ(health.lastHitReaction()->side, HitSide::Front) << "a destroyed sender reads as none";
}

// From 10, a hit of 4 leaves 6 and a hit of 25 leaves 0. The damage event still reports the full
// 25, and death follows it.
TEST_F(HealthTest, DeathIsRaisedOnceAndLaterHitsDoNothing) {
  health.health = 10;
  health.takeDamage(hit(4), true);
  health.takeDamage(hit(25), true);  // more than is left: stops at 0
  EXPECT_FLOAT_EQ(health.health, 0);
  EXPECT_TRUE(health.isDead());
  health.takeDamage(hit(5), true);
  health.takeDamage(hit(5), false);
  health.setHealth(50);
  EXPECT_FLOAT_EQ(health.health, 0) << "the dead stay dead";
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"reaction front", "damage 4 -> 6", "reaction front",
                                                       "damage 25 -> 0", "dead"}));
}

TEST_F(HealthTest, SetHealthStaysWithinRangeAndKillsAtZero) {
  health.setHealth(150);
  EXPECT_FLOAT_EQ(health.health, 100);
  health.setHealth(40);
  EXPECT_FLOAT_EQ(health.health, 40);
  EXPECT_TRUE(journal.entries.empty()) << "setting health is not a hit";
  // Reaching zero this way raises death alone, with no reaction or damage entry before it.
  health.setHealth(-5);
  EXPECT_FLOAT_EQ(health.health, 0);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"dead"});
}

TEST_F(HealthTest, IsDescribedForSceneFilesUnderItsOwnName) {
  const ComponentType* type = TypeRegistry::find("CharacterHealth");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->cppType, typeid(Health));
  for (const char* field : {"maxHealth", "health", "defense"}) EXPECT_NE(type->findField(field), nullptr) << field;
}

}  // namespace
}  // namespace quench::character
