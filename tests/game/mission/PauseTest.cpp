/*
 * Puts a Pause with a custom skin and a second drawing component in one GUI pass, then compares
 * the skin the second one saw with Pause active and inactive.
 */
#include "game/mission/Pause.h"

#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "engine/gui/GuiSystem.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

// Draws in the GUI pass and notes the skin it drew with.
class SkinReader : public Behaviour {
 public:
  const GuiSkin* seen = nullptr;
  void onGUI() override {
    if (Gui* gui = Gui::of(world())) seen = gui->skin().get();
  }
};

QUENCH_COMPONENT(SkinReader) {}

TEST(PauseTest, EverythingDrawnAfterItInThePassUsesTheCustomSkin) {
  testing::Harness h;
  h.world().addSystem<GuiSystem>();
  auto skin = std::make_shared<GuiSkin>();
  // Hud is created before Drawer, and the test counts on its GUI call coming first in the pass.
  GameObject& hud = h.object("Hud");
  hud.addComponent<Pause>().customSkin = skin;
  SkinReader& reader = h.object("Drawer").addComponent<SkinReader>();
  h.frames(1);
  EXPECT_EQ(reader.seen, skin.get());
  hud.setActive(false);
  h.frames(1);
  EXPECT_NE(reader.seen, skin.get()) << "the pass starts from the default skin again";
}

}  // namespace
}  // namespace quench::game
