/*
 * Checks that Escape and the "Cancel" button both act as a click on the button given to BackKey,
 * counted by a listener on clicked.
 */
#include "game/menus/BackKey.h"

#include "tests/engine/ui/UiFixture.h"

namespace quench::game {
namespace {

class BackKeyTest : public testing::UiFixture {
 protected:
  BackKeyTest() {
    GameObject& root = canvas("Canvas");
    back = &button("Back", root, {100, 100});
    back->clicked.add([this] { ++clicks; });
    root.addComponent<BackKey>().button = back;
    h.frames(1);
  }
  Button* back = nullptr;
  int clicks = 0;
};

TEST_F(BackKeyTest, EscapeOrThePadsCancelPressTheBackButtonOnce) {
  pressKey(Key::Escape);
  EXPECT_EQ(clicks, 1);
  // Cancel stays down for three frames, so a handler that reacted to the held state would count
  // three clicks here.
  h.input().setButton("Cancel", true);
  h.frames(3);
  h.input().setButton("Cancel", false);
  h.frames(1);
  EXPECT_EQ(clicks, 2) << "held is one press";
  back->interactable = false;
  pressKey(Key::Escape);
  EXPECT_EQ(clicks, 2) << "a button that cannot be used ignores the key too";
}

}  // namespace
}  // namespace quench::game
