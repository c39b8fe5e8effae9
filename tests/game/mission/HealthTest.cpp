/*
 * Exercises the player's health from the first damage to the return to the first scene. Health
 * loses points while the player overlaps a trigger tagged Fire, writes the rounded number to a GUI
 * label and, at zero, plays the camera's clip and counts the seconds dead while a full-screen
 * overlay fades in. A recording painter keeps the draw calls, so the overlay's alpha can be read
 * from what was drawn. Tests either place a trigger zone or set player_health directly, then step
 * the world.
 */
#include "game/mission/Health.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "game/mission/Health_BlackTexture.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

// A player with a character capsule, Health and the overlay, a camera with a "Die" clip, and a
// first scene to return to.
class HealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    h.world().addSystem<AnimationSystem>();
    screen.setPainter(&painter);
    h.world().addSystem<GuiSystem>();
    h.world().scenes().setBuildList({SceneDefinition("Splash", [](World& w) { w.createObject("SplashMarker"); })});

    auto die = std::make_shared<AnimationClip>();
    die->name = "Die";
    die->length = 1;
    GameObject& cam = h.object("Camera");
    cam.addComponent<Animation>().addClip(die);
    // Automatic playing is off, so that a playing clip is evidence of the death and not of the
    // component's own start.
    cam.getComponent<Animation>()->playAutomatically = false;

    player = &h.object("Player");
    player->setTag("Player");
    player->transform().setPosition({0, 0, 0});
    player->addComponent<CharacterController>();
    health = &player->addComponent<Health>();
    overlay = &player->addComponent<Health_BlackTexture>();
    hp = &h.object("HP").addComponent<GuiText>();
    health->HP = hp;
    health->camera = &cam;
  }
  // The default box is 4 units wide around (0, 1, 0), so it takes in the player, who stands at the
  // origin.
  GameObject& zone(const char* tag, Vector3 at = {0, 1, 0}) {
    GameObject& z = h.object("Zone");
    z.setTag(tag);
    z.transform().setPosition(at);
    auto& box = z.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
    return z;
  }
  Animation& cameraAnimation() { return *health->camera->getComponent<Animation>(); }
  // The overlay's rectangle among the painter's calls of the latest frame.
  const RecordingPainter::Call* overlayCall() const {
    // The overlay is recognised by its size, the full 1280 by 720 screen. The result points into
    // the painter's list, so it must not be kept across a call of frame(), which clears that list.
    for (const auto& c : painter.calls())
      if (c.kind == RecordingPainter::Kind::Image && c.rect.width == 1280 && c.rect.height == 720) return &c;
    return nullptr;
  }
  // Clearing first leaves this frame's calls alone in the list. With the default step a frame
  // advances time by exactly one physics step, which is what lets the tests count damage per
  // frame.
  void frame(float dt = Time::kFixedDelta) {
    painter.clear();
    h.frames(1, dt);
  }

  testing::Harness h;
  RecordingPainter painter;
  // Must stay below h, which its initialiser uses; it exists before SetUp runs and hands it the
  // painter.
  Screen& screen = h.world().addSystem<Screen>();
  GameObject* player = nullptr;
  Health* health = nullptr;
  Health_BlackTexture* overlay = nullptr;
  GuiText* hp = nullptr;
};

TEST_F(HealthTest, FireTakesOnePointPerPhysicsStepAndOnlyFromATagOfThatCase) {
  zone("Untagged");
  h.frames(10, Time::kFixedDelta);
  EXPECT_EQ(health->player_health, 100) << "an untagged trigger does nothing";

  // "fire" in lower case is no tag of the list, so nothing can carry it; only "Fire" burns.
  GameObject& fire = zone("Fire");
  EXPECT_FALSE(fire.setTag("fire"));
  EXPECT_TRUE(fire.compareTag("Fire"));
  // The first step of an overlap begins the contact; every step it lasts burns.
  int burning = 0;
  // The cap keeps the loop finite if health stops falling. It also leaves room for the first
  // frame, which begins the contact without taking a point.
  for (int i = 0; i < 1000 && health->player_health > 0; ++i) {
    const float before = health->player_health;
    frame();
    if (health->player_health < before) {
      EXPECT_EQ(before - health->player_health, 1);
      ++burning;
    }
  }
  EXPECT_EQ(burning, 100) << "one physics step a frame, 1 point a step, from 100 to 0";
  EXPECT_EQ(hp->text, "0");
  EXPECT_TRUE(cameraAnimation().isPlaying("Die"));
}

TEST_F(HealthTest, ATriggerThatIsNotFireDoesNoDamageWhateverItsName) {
  GameObject& z = zone("Untagged");
  z.setName("fire");
  h.frames(50, Time::kFixedDelta);
  EXPECT_EQ(health->player_health, 100);
}

TEST_F(HealthTest, TheNumberRoundsHalvesToEven) {
  // A value ending in .5 goes to its even neighbour, so 99.5 gives 100 but 98.5 gives 98, and 0.5
  // shows as 0 although some health is left.
  const std::pair<float, const char*> cases[] = {{99.5f, "100"}, {98.5f, "98"}, {100, "100"}, {42.4f, "42"},
                                                 {0.5f, "0"}, {1.5f, "2"}, {0, "0"}};
  for (auto [v, text] : cases) EXPECT_EQ(Health::formatHealth(v), text) << v;
}

TEST_F(HealthTest, HealthBelowTheFloorIsClampedBeforeItIsDrawn) {
  health->fire_damage = 30;
  zone("Fire");
  // Of the five frames the first only begins the contact, which leaves four that burn.
  for (int i = 0; i < 5; ++i) frame();  // 100 - 4 * 30 = -20 in the last physics step
  EXPECT_EQ(health->player_health, 0);
  EXPECT_EQ(hp->text, "0");
}

TEST_F(HealthTest, DeathFadesTheOverlayInAndReturnsToTheFirstSceneAfterOneSecond) {
  frame();
  ASSERT_NE(overlayCall(), nullptr) << "the overlay is drawn even while clear";
  EXPECT_EQ(overlayCall()->color.a, 0);

  health->player_health = 0;
  std::vector<float> alphas;
  // 49 frames of 0.02 s make 0.98 s dead, just short of the one-second limit. The alpha drawn is
  // one frame behind, so it has reached 48 * 0.02 = 0.96.
  for (int i = 0; i < 49; ++i) {
    frame();
    alphas.push_back(overlayCall()->color.a);
  }
  EXPECT_NEAR(health->deadTime(), 49 * 0.02f, 1e-4f);
  EXPECT_EQ(h.world().find("SplashMarker"), nullptr) << "not yet a second dead";
  EXPECT_EQ(alphas.front(), 0) << "the alpha drawn trails the fade by a frame";
  EXPECT_NEAR(alphas.back(), 48 * 0.02f, 1e-4f);
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
  EXPECT_TRUE(cameraAnimation().isPlaying("Die"));

  frame();  // the 50th frame dead: one second
  h.frames(1);
  EXPECT_NE(h.world().find("SplashMarker"), nullptr) << "the first scene of the build is loaded";
  EXPECT_EQ(h.world().find("Player"), nullptr);
}

TEST_F(HealthTest, TheOverlayAndTheWaitStandStillWhilePaused) {
  health->player_health = 0;
  // Twenty frames are about 0.4 s, so the pause falls in the middle of the fade. The 200 paused
  // frames further down would cover four seconds if they counted.
  for (int i = 0; i < 20; ++i) frame();
  const float dead = health->deadTime();
  h.time().timeScale = 0;
  frame();  // the alpha drawn catches up with the last unpaused step
  const float alpha = overlay->alpha();
  for (int i = 0; i < 200; ++i) frame();
  EXPECT_EQ(overlay->alpha(), alpha);
  EXPECT_EQ(health->deadTime(), dead);
  EXPECT_EQ(h.world().find("SplashMarker"), nullptr);
  h.time().timeScale = 1;
  h.seconds(1.2, 0.02f);
  EXPECT_NE(h.world().find("SplashMarker"), nullptr);
}

// Draws a small square in the GUI pass, after the overlay.
class LaterDrawer : public Behaviour {
 public:
  std::shared_ptr<Texture> texture = std::make_shared<Texture>();
  void onGUI() override {
    if (Gui* gui = Gui::of(world())) gui->drawTexture(Rect{10, 10, 20, 20}, texture.get());
  }
};

TEST_F(HealthTest, TheOverlaysTintDoesNotReachWhatIsDrawnAfterIt) {
  // The square is 20 wide, which tells its call from the overlay's. It has to come out with alpha
  // 1 although the overlay has just been drawn with 0.
  h.object("Later").addComponent<LaterDrawer>();
  frame();
  const RecordingPainter::Call* later = nullptr;
  for (const auto& c : painter.calls())
    if (c.kind == RecordingPainter::Kind::Image && c.rect.width == 20) later = &c;
  ASSERT_NE(overlayCall(), nullptr);
  EXPECT_EQ(overlayCall()->color.a, 0);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->color.a, 1) << "drawn as if the clear overlay were not there";
}

// The robot switched off (the vehicle form, the prison's cell before the take-over) takes its
// number off the screen; back in the scene, the number is back.
TEST_F(HealthTest, TheNumberShowsOnlyWhileTheRobotIsInTheScene) {
  frame();
  EXPECT_TRUE(hp->enabled());
  // The label sits on an object of its own, so switching the player off does not hide it by
  // itself; its component has to be disabled as well.
  player->setActive(false);
  frame();
  EXPECT_FALSE(hp->enabled());
  player->setActive(true);
  frame();
  EXPECT_TRUE(hp->enabled());
  EXPECT_EQ(hp->text, "100");
}

TEST_F(HealthTest, WithARigidbodyDeathOnlyClamps) {
  player->addComponent<Rigidbody>().isKinematic = true;
  health->player_health = -5;
  // 100 frames are 2 s, twice the wait after which a death without a Rigidbody leaves the scene.
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(health->player_health, 0);
  EXPECT_EQ(overlay->alpha(), 0);
  EXPECT_FALSE(cameraAnimation().isPlaying("Die"));
  EXPECT_EQ(h.world().find("SplashMarker"), nullptr);
}

// Take the row with speed 2: over three frames of 0.1 s the level goes 0.2, 0.4, 0.6, and the
// alpha drawn is the one before the last, 0.4. A positive speed heads for 1 and a negative one for
// 0, where the overlay already starts. The level may pass its limit by one step, 0.1 at speed 1 or
// -1, which gives the bounds 1.1 and -0.1.
TEST(Health_BlackTextureTest, FadesAtItsSpeedTowardTheLimitItsSignGives) {
  struct Case {
    float speed;
    int frames;
    float alpha;
  };
  // 0.1 s frames; the alpha drawn is the fade level at the end of the frame before.
  const Case cases[] = {{0, 30, 0}, {1, 5, 0.4f}, {1, 30, 1.0f}, {2, 3, 0.4f}, {-1, 10, 0}};
  for (const Case& c : cases) {
    // A new harness for each row makes the fade start from zero again.
    testing::Harness h;
    auto& o = h.object("Overlay").addComponent<Health_BlackTexture>();
    o.change_speed = c.speed;
    h.frames(c.frames, 0.1f);
    EXPECT_NEAR(o.alpha(), c.alpha, 0.101f) << "speed " << c.speed << " after " << c.frames;
    EXPECT_LE(o.alpha(), 1.1f + 1e-4f) << "at most one frame's step above 1";
    EXPECT_GE(o.alpha(), -0.1f - 1e-4f) << "and at most one below 0";
  }
}

}  // namespace
}  // namespace quench::game
