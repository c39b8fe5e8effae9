/*
 * Checks that activating a key object shows a hint, and that the player walking into it opens the
 * door and destroys the key. The key starts inactive, so each test decides when it appears.
 */
#include "game/objectives/Key.h"

#include "game/objectives/Door.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

class KeyTest : public ObjectiveFixture {
 protected:
  void SetUp() override {
    ObjectiveFixture::SetUp();
    door = &zone("Door", {-30, 0, 0}).addComponent<Door>();
    keyObject = &zone("Key", {0, 0, 0});
    keyObject->setActive(false);
    key = &keyObject->addComponent<Key>();
    h.frames(1, kDelta);
    hideInfo();
  }
  Door* door = nullptr;
  GameObject* keyObject = nullptr;
  Key* key = nullptr;
};

TEST_F(KeyTest, AppearingItTellsThePlayerToFindIt) {
  EXPECT_FALSE(infoShown()) << "an inactive key says nothing";
  keyObject->setActive(true);
  EXPECT_EQ(info(), "Now Find and Get the key.");
}

TEST_F(KeyTest, PickedUpItUnlocksTheDoorAndIsGone) {
  keyObject->setActive(true);
  hideInfo();
  // A Ref turns false once its object is destroyed, where the raw keyObject pointer would be left
  // dangling.
  Ref<GameObject> keyRef(keyObject);
  walkInto(*keyObject);
  EXPECT_TRUE(door->shouldOpen);
  EXPECT_EQ(info(), "Key Collected, Now go to Red Circle.");
  EXPECT_FALSE(keyRef) << "the key's object is destroyed";
}

}  // namespace
}  // namespace quench::game
