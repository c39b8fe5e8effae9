/*
 * Runs a Listener_Control beside an AudioListener for single frames and checks that the listener's
 * enabled state follows the saved audio integer. An absent key and 0 mean off, while 1, 2 and -3
 * mean on.
 */
#include "game/mission/Listener_Control.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioListener.h"
#include "game/state/SavedProgress.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(Listener_ControlTest, TheSavedAudioKeySwitchesTheListenerEveryFrame) {
  const std::pair<std::optional<int>, bool> cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, true}, {-3, true}};
  for (auto [saved, on] : cases) {
    SCOPED_TRACE(saved ? std::to_string(*saved) : "absent");
    testing::Harness h;
    if (saved) h.settings().setInt(keys::Audio, *saved);
    GameObject& ears = h.object("Camera");
    AudioListener& listener = ears.addComponent<AudioListener>();
    ears.addComponent<Listener_Control>();
    h.frames(1);
    EXPECT_EQ(listener.enabled(), on);
    // Forcing the opposite state shows that the key is applied again later, not just at start.
    // With 0 saved, the listener is turned on here and must be off after one more frame.
    listener.setEnabled(!on);  // something else switches it in between
    h.frames(1);
    EXPECT_EQ(listener.enabled(), on) << "the saved key wins again on the next frame";
  }
}

TEST(Listener_ControlTest, AChangedKeyTakesEffectOnTheNextFrame) {
  testing::Harness h;
  GameObject& ears = h.object("Camera");
  AudioListener& listener = ears.addComponent<AudioListener>();
  ears.addComponent<Listener_Control>();
  h.frames(1);
  ASSERT_FALSE(listener.enabled());
  h.settings().setInt(keys::Audio, 1);
  h.frames(1);
  EXPECT_TRUE(listener.enabled());
}

}  // namespace
}  // namespace quench::game
