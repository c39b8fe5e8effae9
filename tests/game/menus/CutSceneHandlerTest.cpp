/*
 * Runs the story scene's handler against a stage built in code, without the shipped scene file.
 * The constructor gives the handler a doctor with named animation states, two kinematic props,
 * silent sounds, three texts and a hidden loading screen. AlertDoctor() starts a timed sequence
 * that the first test samples just before and after its moments, while the other tests call the
 * remaining steps directly. Scene changes are followed through the fixture's build list, where 3
 * is the vehicle selection, 4 the story and 5 the mission.
 */
#include "game/menus/CutSceneHandler.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

class CutSceneTest : public MenuFixture {
 protected:
  CutSceneTest() {
    h.world().addSystem<AnimationSystem>();
    open(4);
    GameObject& stage = h.object("Stage");
    story = &stage.addComponent<CutSceneHandler>();
    GameObject& doctor = h.object("Doctor");
    Animator& anim = doctor.addComponent<Animator>();
    anim.states = {{.name = "Idle"}, {.name = "scared"}, {.name = "Death"}};
    story->Doctor = &doctor;
    story->Chair = &h.object("Chair");
    // The props start kinematic so that the change at 3 s, when the handler lets them fall, can be
    // seen.
    story->Chair->addComponent<Rigidbody>().isKinematic = true;
    story->table = &h.object("Table");
    story->table->addComponent<Rigidbody>().isKinematic = true;
    story->bloodSplash = &h.object("Blood");
    story->bloodSplash->setActive(false);
    auto source = [&](const char* name) {
      AudioSource& s = h.object(name).addComponent<AudioSource>();
      // With playOnAwake off, a source that reports isPlaying() was started by the handler.
      s.playOnAwake = false;
      s.clip = std::make_shared<AudioClip>();
      s.clip->samples.assign(44100, 0.0f);
      return &s;
    };
    story->shoot = source("Shot");
    story->die = source("Die");
    story->laugh = source("Laugh");
    story->bgSound = source("Music");
    story->objectives = {"one", "two", "three"};
    GameObject& text = h.object("Text");
    text.addComponent<Text>();
    story->showtextTyping = &text.addComponent<TextTyper>();
    story->showtextTyping->textComp = text.getComponent<Text>();
    story->loading = &h.object("Loading");
    story->loading->setActive(false);
    h.frames(1);
  }
  std::string doctorState() { return story->Doctor->getComponent<Animator>()->currentState(); }
  bool kinematic(const Ref<GameObject>& o) { return o->getComponent<Rigidbody>()->isKinematic; }

  CutSceneHandler* story = nullptr;
};

TEST_F(CutSceneTest, TheDoctorIsAlarmedTurnedAndShotOnTheTimeline) {
  story->AlertDoctor();
  h.frames(1);
  EXPECT_EQ(doctorState(), "scared");
  // The waits add up from the call: about 2.9 s here, then 3.1, 3.6, 6.1 and 6.35. Each lies a
  // little off a moment of the sequence, so a frame's rounding cannot decide the result.
  h.seconds(2.9, 0.02f);
  EXPECT_TRUE(kinematic(story->Chair));
  h.seconds(0.2, 0.02f);  // 3 s: the doctor turns, the props fall
  EXPECT_NEAR(story->Doctor->transform().eulerAngles().y, 160, 1e-3f);
  EXPECT_FALSE(kinematic(story->Chair));
  EXPECT_FALSE(kinematic(story->table));
  EXPECT_TRUE(story->table->activeSelf());
  h.seconds(0.5, 0.02f);  // 3.5 s
  EXPECT_FALSE(story->table->activeSelf());
  EXPECT_FALSE(story->shoot->isPlaying());
  h.seconds(2.5, 0.02f);  // 6 s: the shot
  EXPECT_TRUE(story->shoot->isPlaying());
  EXPECT_TRUE(story->bloodSplash->activeSelf());
  EXPECT_EQ(doctorState(), "Death");
  EXPECT_FALSE(story->die->isPlaying());
  // The death cry comes after the shot, not with it: silent at about 6.1 s and playing by 6.35 s.
  h.seconds(0.25, 0.02f);
  EXPECT_TRUE(story->die->isPlaying());
}

TEST_F(CutSceneTest, TheLaughDucksTheMusic) {
  story->playLaughSound();
  EXPECT_FLOAT_EQ(story->bgSound->volume, 0.5f);
  EXPECT_TRUE(story->laugh->isPlaying());
}

TEST_F(CutSceneTest, TextsAreTypedInOrderAndTheOneAfterTheLastLoadsTheMission) {
  for (const char* text : {"one", "two", "three"}) {
    story->changeText();
    EXPECT_EQ(story->showtextTyping->typing(), text);
  }
  EXPECT_EQ(h.log().count("load level "), 0);
  // The three texts are used up, so the fourth call loads the mission. The index still counts
  // every call, which makes it 5 after the fifth.
  story->changeText();
  EXPECT_EQ(h.log().count("load level "), 1);
  EXPECT_TRUE(story->loading->activeSelf());
  story->changeText();
  EXPECT_EQ(h.log().count("load level "), 2) << "every further call loads again";
  EXPECT_EQ(story->currentIndex, 5);
  EXPECT_EQ(runUntilSceneChanges(), 5);
}

TEST_F(CutSceneTest, SkipLoadsTheMissionAndBackTheVehicleSelection) {
  const std::pair<void (CutSceneHandler::*)(), int> cases[] = {{&CutSceneHandler::skip, 5},
                                                               {&CutSceneHandler::Back, 3}};
  for (auto [button, target] : cases) {
    // The story is opened again for each case because the case before has left it for another
    // scene.
    open(4);
    GameObject& o = h.object("Stage");
    auto& s = o.addComponent<CutSceneHandler>();
    s.loading = &h.object("Loading");
    s.loading->setActive(false);
    h.frames(1);
    (s.*button)();
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_EQ(runUntilSceneChanges(), target);
  }
}

}  // namespace
}  // namespace quench::game
