/*
 * Drives a typewriter label through its public call and checks what it shows at chosen moments.
 * The fixture puts the label and the typer on one object and runs a frame; each test then calls
 * SetTypeWriterText, advances the harness clock in 0.01 s steps and reads the text back from the
 * label. The 0.1 s pause set in the fixture is the base of the waits in the tests.
 */
#include "game/menus/TextTyper.h"

#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

class TextTyperTest : public MenuFixture {
 protected:
  TextTyperTest() {
    open(4);
    GameObject& box = h.object("StoryText");
    label = &box.addComponent<Text>();
    typer = &box.addComponent<TextTyper>();
    typer->textComp = label;
    typer->letterPause = 0.1f;
    typer->typeClip = std::make_shared<AudioClip>();
    h.frames(1);
  }
  Text* label = nullptr;
  TextTyper* typer = nullptr;
};

TEST_F(TextTyperTest, TypesOneCharacterPerPauseWithTheTypingSound) {
  EXPECT_NE(typer->gameObject().getComponent<AudioSource>(), nullptr) << "a source is added when there is none";
  label->text = "old";
  typer->SetTypeWriterText("Fire!");
  EXPECT_EQ(label->text, "F") << "the first character shows in the frame typing starts";
  // The waits add up: 0.105, 0.205 and 0.405 s lie just past the pauses that bring characters two,
  // three and five, and the last second shows that nothing follows.
  const std::pair<double, const char*> cases[] = {{0.105, "Fi"}, {0.1, "Fir"}, {0.2, "Fire!"}, {1.0, "Fire!"}};
  for (auto [wait, expected] : cases) {
    h.seconds(wait, 0.01f);
    EXPECT_EQ(label->text, expected);
  }
  int clicks = 0;
  for (const AudioEvent& e : audio->events()) clicks += e.kind == AudioEventKind::OneShot && e.source == "/StoryText";
  EXPECT_EQ(clicks, 5) << "one click per character while the source is not playing a clip of its own";
}

TEST_F(TextTyperTest, ANewTextReplacesAnUnfinishedOneAtOnce) {
  typer->SetTypeWriterText("abcdefgh");
  h.seconds(0.25, 0.01f);
  EXPECT_EQ(label->text, "abc");
  typer->SetTypeWriterText("XY");
  EXPECT_EQ(label->text, "X");
  // Two seconds would be long enough for the old text's remaining letters to appear.
  h.seconds(2, 0.01f);
  EXPECT_EQ(label->text, "XY") << "the old text does not continue";
}

TEST_F(TextTyperTest, AnEmptyTextClearsTheLabel) {
  label->text = "left over";
  typer->SetTypeWriterText("");
  EXPECT_EQ(label->text, "");
  h.seconds(0.5, 0.01f);
  EXPECT_EQ(label->text, "");
}

TEST_F(TextTyperTest, TypingWaitsInGameTime) {
  typer->SetTypeWriterText("abc");
  h.time().timeScale = 0;
  h.seconds(1, 0.01f);
  EXPECT_EQ(label->text, "a");
  h.time().timeScale = 1;
  h.seconds(0.25, 0.01f);
  EXPECT_EQ(label->text, "abc");
}

}  // namespace
}  // namespace quench::game
