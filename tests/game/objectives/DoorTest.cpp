/*
 * Walks the player into a door with and without the key and reads the message and mission result.
 * Without the key a visit only shows the hint; after KeyPicked it congratulates and schedules
 * success one second later.
 */
#include "game/objectives/Door.h"

#include "game/state/SavedProgress.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

constexpr const char* kNoKey = "You should have key to Unlock this door. Kill guard and get the key.";
constexpr const char* kUnlocked = "Congratulations ! You unlocked the door.";

class DoorTest : public ObjectiveFixture {
 protected:
  void SetUp() override {
    ObjectiveFixture::SetUp();
    doorObject = &zone("Door", {0, 0, 0});
    door = &doorObject->addComponent<Door>();
    // This frame starts the door and opens the briefing, which is then hidden so that later text
    // comes from the door.
    h.frames(1, kDelta);
    hideInfo();
  }
  GameObject* doorObject = nullptr;
  Door* door = nullptr;
};

TEST_F(DoorTest, TheLastDoorCreatedIsTheInstance) {
  EXPECT_EQ(Door::instance.get(), door);
  // The instance holds one door, so a later one takes the first one's place.
  Door& second = zone("BackDoor", {50, 0, 0}).addComponent<Door>();
  h.frames(1, kDelta);
  EXPECT_EQ(Door::instance.get(), &second);
  EXPECT_FALSE(second.shouldOpen);
}

TEST_F(DoorTest, LockedItSendsThePlayerForTheKeyOnEveryVisitAndNeverSucceeds) {
  for (int visit = 0; visit < 3; ++visit) {
    walkInto(*doorObject);
    EXPECT_EQ(info(), kNoKey) << "visit " << visit;
    hideInfo();
    // The player has to leave, since the door reacts to an entry and not to standing inside.
    walkOut();
  }
  h.seconds(3, kDelta);
  EXPECT_FALSE(succeeded());
}

TEST_F(DoorTest, WithTheKeyItCongratulatesAndSucceedsASecondLater) {
  door->KeyPicked();
  walkInto(*doorObject);
  EXPECT_EQ(info(), kUnlocked);
  h.seconds(0.9, kDelta);
  EXPECT_FALSE(succeeded());
  h.seconds(0.2, kDelta);
  EXPECT_TRUE(succeeded());
  EXPECT_EQ(h.settings().getInt(keys::LockLevels), 1) << "the next level opens";
}

TEST_F(DoorTest, SceneTextsReplaceTheDefaults) {
  door->dontHaveKeyTxt = "Locked.";
  walkInto(*doorObject);
  EXPECT_EQ(info(), "Locked.");
}

}  // namespace
}  // namespace quench::game
