/*
 * Checks the text scripts that drive a running game, first their reading, then their effect on a
 * small world. The parse and load tests feed in one bad line or path at a time and compare the
 * whole error text. The run tests share a fixture whose `run` parses a text and hands it to a
 * ScriptRunner, which advances the world through a callback, one step per frame. Errors come back
 * from `run` as text; effects are read from the probes and counters in the scene.
 */
#include "engine/scripting/Script.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "engine/core/StaticsBuilder.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scripting/ScriptRunner.h"
#include "engine/ui/PointerTarget.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TempFolder.h"
#include "tools/demo/DemoCounter.h"

namespace quench {
namespace {

// A control that notes what a finger does to it, as a UI button would see it.
class TapProbe : public Behaviour, public PointerTarget {
 public:
  std::vector<std::string> events;
  void pointerDown() override { events.push_back("down"); }
  void pointerUp() override { events.push_back("up"); }
  void pointerClick() override { events.push_back("click"); }
};
QUENCH_COMPONENT(TapProbe) {}

// Hears of the changes a script makes to its field.
class HookProbe : public Behaviour {
 public:
  int level = 0;
  std::vector<std::string> heard;
  // Reads `level` itself instead of taking a value, so a call made before the new value was stored
  // would note the old number.
  void fieldChanged(const FieldInfo& f) { heard.push_back(f.name + "=" + std::to_string(level)); }
};
QUENCH_COMPONENT(HookProbe) {
  type.field("level", &HookProbe::level);
  type.onFieldChanged(&HookProbe::fieldChanged);
}

// Static state a script may set, as the game's mission fields are.
struct ScriptedStatics {
  // Shared by the whole process and not rebuilt with the fixture, so a test that changes these has
  // to put them back.
  static inline int level = 1;
  static inline bool over = false;
};
QUENCH_STATICS(ScriptedStatics) {
  statics.field("level", &ScriptedStatics::level).range(1, 10);
  statics.field("over", &ScriptedStatics::over);
}

// Parses without running and turns the outcome into one string, so accepted and refused texts are
// compared the same way. Exceptions other than ScriptError pass through to the test.
std::string parseError(const std::string& text) {
  try {
    Script::parse(text, "s.txt", nullptr);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ScriptParseTest, BadLinesAreRefusedWithFileAndLineBeforeAnythingRuns) {
  const std::string before = "# a comment\n\nframes 1\n";  // the bad line is line 4
  // Messages are compared whole, so a change of wording has to be made here as well. Some cases
  // are well formed and break a later rule: 500 is valid JSON but outside the -100 to 100 of
  // `step`, and `call ScriptedStatics.level` fails on a name that `set` accepts, since `call`
  // looks among component types only.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 3",
       "s.txt:4: unknown command \"jump\"; commands are frames, seconds, delta, click, press, release, key, button, axis, "
       "pointer, tap, call, set, dump"},
      {"frames", "s.txt:4: missing argument; the command is: frames N"},
      {"frames -2", "s.txt:4: frames needs a whole number of frames, got \"-2\""},
      {"frames 3 4", "s.txt:4: unexpected \"4\"; the command is: frames N"},
      {"seconds soon", "s.txt:4: seconds needs a number of seconds from 0 to 86400 (a day), got \"soon\""},
      {"seconds 1e308", "s.txt:4: seconds needs a number of seconds from 0 to 86400 (a day), got \"1e308\""},
      {"delta 0", "s.txt:4: delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got \"0\""},
      // Above 0, but 0 as a float: the clock would never move and `seconds` never end.
      {"delta 1e-50", "s.txt:4: delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got \"1e-50\""},
      {"delta 10", "s.txt:4: delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got \"10\""},
      {"click Canvas/Play", "s.txt:4: expected an object path such as /Canvas/Play, got \"Canvas/Play\""},
      {"key sideways space", "s.txt:4: expected down or up, got \"sideways\"; the command is: key down|up NAME"},
      {"key down hyperspace",
       "s.txt:4: unknown key \"hyperspace\"; keys are named like a, 7, space, escape, enter, up, f1"},
      {"axis Horizontal", "s.txt:4: missing argument; the command is: axis NAME VALUE"},
      {"axis Horizontal left", "s.txt:4: axis needs a number, got \"left\""},
      {"axis Horizontal 1e39", "s.txt:4: axis needs a number, got \"1e39\""},
      {"pointer 10", "s.txt:4: missing argument; the command is: pointer X Y"},
      {"pointer 1e39 0", "s.txt:4: pointer needs two numbers (px), got \"1e39 0\""},
      {"tap 10", "s.txt:4: missing argument; the command is: tap X Y"},
      {"tap 10 high", "s.txt:4: tap needs two numbers (px), got \"10 high\""},
      {"call Nobody.increment", "s.txt:4: unknown component type \"Nobody\""},
      {"call DemoCounter", "s.txt:4: expected TYPE.MEMBER, got \"DemoCounter\"; the command is: call TYPE.METHOD [ARG]"},
      {"call DemoCounter.explode", "s.txt:4: DemoCounter has no described method \"explode\""},
      {"call DemoCounter.add", "s.txt:4: DemoCounter.add takes an int, given none"},
      {"call DemoCounter.add 1.5", "s.txt:4: DemoCounter.add takes an int, given 1.500000"},
      {"call DemoCounter.increment 3", "s.txt:4: DemoCounter.increment takes no argument, given 3"},
      {"call DemoCounter.setLabel hello",
       "s.txt:4: the argument \"hello\" is not an int, a float, true/false or a \"quoted string\""},
      {"set DemoCounter.colour 3", "s.txt:4: DemoCounter has no described field \"colour\""},
      {"set DemoCounter.step", "s.txt:4: missing the value; the command is: set TYPE.FIELD VALUE (VALUE in JSON)"},
      {"set DemoCounter.label hello", "s.txt:4: the value \"hello\" is not JSON (strings need double quotes)"},
      {"set DemoCounter.step 1e400",
       "s.txt:4: the value \"1e400\" is not JSON (number overflow parsing '1e400' (the number is too large to be read; "
       "use one within about 1e308); strings need double quotes)"},
      {"set DemoCounter.step [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]",
       "s.txt:4: the value \"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...\" is not JSON (objects and arrays are nested more "
       "than 256 deep, far more than any file of the game needs; check the file was not generated by mistake; strings "
       "need double quotes)"},
      {"set DemoCounter.step {\"a\": 1, \"a\": 2}",
       "s.txt:4: the value \"{\"a\": 1, \"a\": 2}\" is not JSON (the key \"a\" appears twice in this object; keep one of "
       "them; strings need double quotes)"},
      {"set DemoCounter.step \"many\"", "s.txt:4: DemoCounter.step (int): expected a whole number, got the string \"many\""},
      {"set DemoCounter.step 500", "s.txt:4: DemoCounter.step (int): expected a whole number from -100 to 100, got the number 500"},
      {"set Nobody.level 2", "s.txt:4: unknown component type or static holder \"Nobody\""},
      {"set ScriptedStatics.lives 2", "s.txt:4: ScriptedStatics has no described field \"lives\""},
      {"set ScriptedStatics.level 11",
       "s.txt:4: ScriptedStatics.level (int): expected a whole number from 1 to 10, got the number 11"},
      {"set ScriptedStatics.over 1", "s.txt:4: ScriptedStatics.over (bool): expected true or false, got the number 1"},
      {"call ScriptedStatics.level", "s.txt:4: unknown component type \"ScriptedStatics\""},
      {"dump", "s.txt:4: missing argument; the command is: dump FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parseError(before + c.line + "\nframes 1\n"), c.message);
  }
  // The counterpart that must pass: escaped quotes inside a quoted argument, and a comment that
  // starts after spaces.
  EXPECT_EQ(parseError(before + "call DemoCounter.setLabel \"a \\\"b\\\"\"\n  # indented comment\n"), "(no error)");
}

// --script naming a folder, a FIFO or nothing is one message, read before anything runs.
TEST(ScriptLoadTest, OnlyAPlainFileIsReadAsAScript) {
  testing::TempFolder folder;
  const auto fifo = folder.path() / "pipe.txt";
  // Opening a FIFO for reading normally blocks until a writer turns up, and none does here, so a
  // loader that opened it before checking its kind would hang. The assert stops the test if the
  // pipe could not be made, as its case would then report a missing file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::filesystem::path file;
    const char* problem;
  } cases[] = {
      {folder.path(), "cannot read the script: it is a folder, not a regular file; give the path of a script file"},
      {fifo, "cannot read the script: it is a FIFO (named pipe), not a regular file; give the path of a script file"},
      {folder.path() / "none.txt", "cannot read the script: it does not exist; give the path of a script file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      Script::load(c.file, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.file.string() + ":0: " + c.problem);
    }
  }
}

// The scene the run tests play in. Counter is made before Second, and the tests on `call` count on
// that order. Under Canvas, Tap can be pressed, Hidden has the same probe but is inactive, and
// Plain has nothing that takes a pointer, so each fails or works for its own reason.
class ScriptRunTest : public ::testing::Test {
 protected:
  ScriptRunTest() {
    GameObject& canvas = h.object("Canvas");
    tap = &h.object("Tap", &canvas).addComponent<TapProbe>();
    counter = &h.object("Counter").addComponent<DemoCounter>();
    second = &h.object("Second").addComponent<DemoCounter>();
    GameObject& hidden = h.object("Hidden", &canvas);
    hidden.addComponent<TapProbe>();
    hidden.setActive(false);
    h.object("Plain", &canvas);
  }
  // Runs `text`; returns the error, or "" when it ran to the end.
  std::string run(const std::string& text, long frameBudget = -1) {
    // Parsing is inside the try as well, so a refused line and one that fails while running come
    // back alike. A parse error leaves `ranToEnd` at its earlier value.
    try {
      Script script = Script::parse(text, "s.txt", &assets.db());
      // Each call makes a new runner, but the world and `framesRun` carry over between calls
      // within a test.
      ScriptRunner runner(h.world(), [&](float delta) {
        // The budget is checked before the step: with a budget of 3, three frames run and the
        // fourth request gets false. The default of -1 sets no limit.
        if (frameBudget >= 0 && framesRun >= frameBudget) return false;
        ++framesRun;
        h.world().step(delta);
        return true;
      }, &assets.db());
      // False when the callback ended the script early. That is no error, so `run` still returns
      // an empty string.
      ranToEnd = runner.run(script);
    } catch (const ScriptError& e) {
      return e.what();
    }
    return "";
  }

  testing::Harness h;
  testing::TempAssets assets;
  TapProbe* tap = nullptr;
  DemoCounter* counter = nullptr;
  DemoCounter* second = nullptr;
  long framesRun = 0;
  bool ranToEnd = false;
};

TEST_F(ScriptRunTest, FramesSecondsAndDeltaDriveTheClock) {
  // Three frames run at 1/60 s, then a delta of 0.1 makes 0.5 s last five frames, and `frames 0`
  // adds none. That gives 8 frames and 0.05 + 0.5 = 0.55 s.
  EXPECT_EQ(run("frames 3\ndelta 0.1\nseconds 0.5\nframes 0\n"), "");
  EXPECT_EQ(framesRun, 3 + 5);
  EXPECT_NEAR(h.time().unscaledTime, 3.0 / 60 + 0.5, 1e-5);
  EXPECT_EQ(counter->updates, 8);
}

TEST_F(ScriptRunTest, ClickPressesAndReleasesLikeAFingerAndHeldControlsSeeTheHold) {
  // The press on Counter is held over four frames, and the two after the release must not count,
  // hence 4 and not 6. Only `click` makes a click: a press and release pair gives just down and
  // up.
  EXPECT_EQ(run("click /Canvas/Tap\npress /Canvas/Tap\nrelease /Canvas/Tap\n"
                "press /Counter\nframes 4\nrelease /Counter\nframes 2\nclick /Counter\n"),
            "");
  EXPECT_EQ(tap->events, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
  EXPECT_EQ(counter->heldFrames, 4);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(counter->count, 1);
}

TEST_F(ScriptRunTest, InputCommandsReachTheInputOfTheNextFrame) {
  // Key and button stay down until their `up` line, so three frames see them held and the last two
  // do not. No line resets the axis or the pointer, and the counter still shows them after all
  // five frames.
  EXPECT_EQ(run("key down space\nbutton down Fire1\naxis Horizontal -0.5\npointer 120 45\nframes 3\n"
                "key up space\nbutton up Fire1\nframes 2\n"),
            "");
  EXPECT_EQ(counter->spaceFrames, 3);
  EXPECT_EQ(counter->fireFrames, 3);
  EXPECT_FLOAT_EQ(counter->horizontal, -0.5f);
  EXPECT_EQ(counter->pointer, Vector2(120, 45));
}

TEST_F(ScriptRunTest, TapPressesThePrimaryButtonForOneFrameWhereItSays) {
  struct Probe : Behaviour {
    std::vector<std::pair<uint64_t, Vector2>> downs;
    int heldFrames = 0;
    void update() override {
      if (world().input().getMouseButtonDown(0)) downs.push_back({world().time().frameCount, world().input().mousePosition()});
      if (world().input().getMouseButton(0)) ++heldFrames;
    }
  };
  auto& probe = h.object("MouseProbe").addComponent<Probe>();
  // The first tap is read in the third frame run and the second in the sixth, which is the
  // distance of 3 checked below.
  EXPECT_EQ(run("frames 2\ntap 300 40\nframes 3\ntap 10 20\nframes 1\n"), "");
  ASSERT_EQ(probe.downs.size(), 2u);
  EXPECT_EQ(probe.downs[0].second, Vector2(300, 40));
  EXPECT_EQ(probe.downs[1].second, Vector2(10, 20));
  EXPECT_EQ(probe.downs[1].first - probe.downs[0].first, 3u);
  EXPECT_EQ(probe.heldFrames, 0) << "let go before the frame reads it";
}

TEST_F(ScriptRunTest, AControlUnderSomethingThatHoldsTheInputCannotBeClicked) {
  // Tap is active and takes presses, as the click test shows, so the hold alone is the cause of
  // the refusal.
  h.input().hold(true);
  EXPECT_EQ(run("click /Canvas/Tap\n"),
            "s.txt:1: the control at \"/Canvas/Tap\" is covered: something over the game (a shown ad) holds the input; "
            "close it first, for example with `tap X Y` on its close control");
  EXPECT_TRUE(tap->events.empty());
}

TEST_F(ScriptRunTest, CallReachesTheFirstActiveComponentAndSetReachesEveryOne) {
  // The calls run before `step` is set, so the count is 1 + 10 = 11 with the step still at its
  // starting value.
  EXPECT_EQ(run("call DemoCounter.increment\ncall DemoCounter.add 10\ncall DemoCounter.setLabel \"big \\\"one\\\"\"\n"
                "set DemoCounter.step 7\nset DemoCounter.display \"/Canvas/Tap\"\nset DemoCounter.mode \"Down\"\n"),
            "");
  EXPECT_EQ(counter->count, 11);
  EXPECT_EQ(second->count, 0) << "call goes to the first active one only";
  EXPECT_EQ(counter->label, "big \"one\"");
  for (DemoCounter* c : {counter, second}) {
    EXPECT_EQ(c->step, 7);
    EXPECT_EQ(c->display.get(), &tap->gameObject());
    EXPECT_EQ(c->mode, DemoCounter::Mode::Down);
  }
  counter->setEnabled(false);
  // Second got step 7 and mode Down from the `set` lines above, so one increment takes it from 0
  // to -7.
  EXPECT_EQ(run("call DemoCounter.increment\n"), "");
  EXPECT_EQ(second->count, -7) << "a disabled component is passed over";
}

TEST_F(ScriptRunTest, SetTellsTheComponentItChangedAFieldAfterTheValueIsIn) {
  auto& probe = h.object("Hooked").addComponent<HookProbe>();
  EXPECT_EQ(run("set HookProbe.level 4\nframes 1\nset HookProbe.level 5\n"), "");
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"level=4", "level=5"}));
}

TEST_F(ScriptRunTest, SetReachesAHolderOfStaticStateWithNoObjectInTheScene) {
  counter->gameObject().setActive(false);
  second->gameObject().setActive(false);
  EXPECT_EQ(run("set ScriptedStatics.level 7\nset ScriptedStatics.over true\nframes 1\n"), "");
  EXPECT_EQ(ScriptedStatics::level, 7);
  EXPECT_TRUE(ScriptedStatics::over);
  // Puts the holder back for tests that follow in this process. The checks above are EXPECTs,
  // which do not leave the test, so a failed one does not skip this.
  StaticsRegistry::find("ScriptedStatics")->resetForNewRun();
}

TEST_F(ScriptRunTest, LinesThatFindNothingStopTheRunWithTheirLine) {
  // With a null message only the `s.txt:1: ` prefix is checked, so such a script must fail on its
  // first line.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\nclick /Canvas/Nope\n", "s.txt:2: no object at the path \"/Canvas/Nope\""},
      {"click /Canvas/Plain\n", "s.txt:1: nothing at \"/Canvas/Plain\" takes pointer input (no component there is a PointerTarget)"},
      {"press /Canvas/Hidden\n", "s.txt:1: the control at \"/Canvas/Hidden\" is inactive or disabled; a finger cannot press it"},
      {"call TapProbe.missing\n", nullptr},
      {"set DemoCounter.display \"/Canvas/Gone\"\n",
       "s.txt:1: DemoCounter.display: no object at the path \"/Canvas/Gone\""},
      {"set DemoCounter.partner \"/Canvas/Tap\"\n", "s.txt:1: DemoCounter.partner: the object \"/Canvas/Tap\" has no DemoCounter"},
      {"dump /no/such/folder/d.json\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string e = run(c.script);
    if (c.message) {
      EXPECT_EQ(e, c.message);
    } else {
      EXPECT_EQ(e.rfind("s.txt:1: ", 0), 0u) << e;
    }
  }
  counter->gameObject().setActive(false);
  second->gameObject().setActive(false);
  EXPECT_EQ(run("frames 2\ncall DemoCounter.increment\n"), "s.txt:2: no active DemoCounter to call increment on");
}

TEST_F(ScriptRunTest, AFrameBudgetEndsTheScriptQuietly) {
  // Five frames are asked for and three allowed, so the script stops inside its first line and
  // does not reach the `call`.
  EXPECT_EQ(run("frames 5\ncall DemoCounter.increment\nframes 5\n", 3), "");
  EXPECT_FALSE(ranToEnd);
  EXPECT_EQ(framesRun, 3);
  EXPECT_EQ(counter->count, 0) << "nothing after the budget ran out";
}

TEST_F(ScriptRunTest, DumpWritesTheStateNow) {
  const auto file = assets.root() / "now.json";
  // A frame follows the dump, so a file written at the end of the run would say 3 and not 2.
  EXPECT_EQ(run("frames 2\ncall DemoCounter.add 4\ndump " + file.string() + "\nframes 1\n"), "");
  std::ifstream in(file);
  const auto dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["frame"], 2);
  // Guards against a dump without the object, where the loop would check nothing and the test
  // would pass.
  bool found = false;
  for (auto& o : dump["objects"])
    if (o["path"] == "/Counter") {
      found = true;
      EXPECT_EQ(o["components"][0]["fields"]["count"], 4);
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace quench
