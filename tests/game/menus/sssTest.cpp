/*
 * Checks the timed steps of the splash screen and two components that hide their own object after
 * a delay. makeSplash opens scene 0 with three hidden children; the tests advance game time and
 * compare active flags and the index of the active scene.
 */
#include "game/menus/sss.h"

#include "game/menus/Destroysss.h"
#include "game/menus/donee.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

class SplashTest : public MenuFixture {
 protected:
  void makeSplash() {
    open(0);
    GameObject& root = h.object("Splash");
    splash = &root.addComponent<sss>();
    for (auto* field : {&splash->one, &splash->two, &splash->three}) {
      GameObject& o = h.object("Step", &root);
      o.setActive(false);
      *field = &o;
    }
  }
  std::vector<bool> shown() const { return {splash->one->activeSelf(), splash->two->activeSelf(), splash->three->activeSelf()}; }

  sss* splash = nullptr;
};

TEST_F(SplashTest, StepsInAtOneAndAHalfAndTwoSecondsAndOpensTheMainMenuAtSix) {
  makeSplash();
  struct Moment {
    double until;
    std::vector<bool> shown;
    int scene;
  };
  // Each change is bracketed by 0.05 s on either side: three appears at 1.5 s, one and two
  // together at 2 s. The last row and the step after the loop, which ends at 6.05 s, do the same
  // for the scene change.
  const Moment moments[] = {{1.45, {false, false, false}, 0}, {1.55, {false, false, true}, 0},
                            {1.95, {false, false, true}, 0},  {2.05, {true, true, true}, 0},
                            {5.95, {true, true, true}, 0}};
  double at = 0;
  for (const Moment& m : moments) {
    // The moments count from the start, so only the gap since the previous one is advanced.
    h.seconds(m.until - at, 0.01f);
    at = m.until;
    EXPECT_EQ(shown(), m.shown) << "at " << m.until << " s";
    EXPECT_EQ(activeScene(), m.scene) << "at " << m.until << " s";
  }
  h.seconds(0.1, 0.01f);
  EXPECT_EQ(activeScene(), 1) << "\"Main Menu\" replaces the splash at 6 s";
}

TEST_F(SplashTest, NothingHappensWhileTimeStandsStill) {
  makeSplash();
  h.time().timeScale = 0;
  h.seconds(10, 0.05f);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(activeScene(), 0);
  h.time().timeScale = 1;
  h.seconds(6.1, 0.05f);
  EXPECT_EQ(activeScene(), 1);
}

TEST_F(SplashTest, HidersHideTheirObjectAfterTheirTime) {
  open(0);
  GameObject& banner = h.object("Banner");
  banner.addComponent<Destroysss>();
  GameObject& toast = h.object("Toast");
  toast.addComponent<donee>();
  h.seconds(0.95, 0.01f);
  EXPECT_TRUE(toast.activeSelf());
  h.seconds(0.1, 0.01f);
  EXPECT_FALSE(toast.activeSelf()) << "donee: 1 s";
  toast.setActive(true);
  h.seconds(0.95, 0.01f);
  EXPECT_TRUE(toast.activeSelf());
  h.seconds(0.1, 0.01f);
  EXPECT_FALSE(toast.activeSelf()) << "each showing starts the second again";
  EXPECT_TRUE(banner.activeSelf());
  // The four waits above add up to 2.1 s, so this one ends at 6.1 s, just past the banner's 6 s.
  h.seconds(4, 0.01f);
  EXPECT_FALSE(banner.activeSelf()) << "Destroysss: 6 s";
}

}  // namespace
}  // namespace quench::game
