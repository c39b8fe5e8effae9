#include "game/menus/SceneLoading.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

class LoadingScreenProbe : public Behaviour {
 public:
  Ref<Image> bar;
  std::shared_ptr<AsyncOperation> ao;
  void go(int a) { startRoutine(LoadLevelWithRealProgressBar(world(), a, bar, ao)); }
};

QUENCH_COMPONENT(LoadingScreenProbe) {}

// A scene read from data whose reading reports these shares of its work.
SceneDefinition reportingScene(std::vector<float> shares) {
  return SceneDefinition::fromData("Reported", [shares](const SceneProgress& progress) -> SceneBuild {
    for (float s : shares) progress(s);
    return [](World& w) { w.createObject("Arrived"); };
  });
}

using SceneLoadingTest = MenuFixture;

TEST_F(SceneLoadingTest, TheBarShowsEachProgressUnchangedAndFullAtExactlyNinetyPercent) {
  auto list = h.world().scenes().buildList();
  // 0.9 x 0.5 = 0.45 and 0.9 x 0.99 = 0.891 show unchanged; ready reads exactly 0.9 and shows full.
  list.push_back(reportingScene({0.5f, 0.99f}));
  h.world().scenes().setBuildList(list);
  h.world().scenes().setDeterministicLoads(true);
  open(1);
  GameObject& screen = h.object("Screen");
  auto& probe = screen.addComponent<LoadingScreenProbe>();
  probe.bar = &h.object("Bar", &screen).addComponent<Image>();
  probe.bar->setFillAmount(0);
  h.frames(1);
  probe.go(6);
  // Held at ready, so the frame that reads exactly 0.9 can be seen.
  std::shared_ptr<AsyncOperation> op = probe.ao;
  op->allowSceneActivation = false;
  std::vector<float> fills{probe.bar->fillAmount()};
  for (int i = 0; i < 4; ++i) {
    h.frames(1);
    fills.push_back(probe.bar->fillAmount());
  }
  // The routine reads the progress of the frame before: 0, 0, 0.9 x 0.5, 0.9 x 0.99, then ready.
  const std::vector<float> expected = {0.0f, 0.0f, 0.45f, 0.9f * 0.99f, 1.0f};
  ASSERT_EQ(fills.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(fills[i], expected[i]) << "frame " << i;
  EXPECT_EQ(activeScene(), 1);
  op->allowSceneActivation = true;
  h.frames(1);
  EXPECT_EQ(activeScene(), 6);
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneLoadingTest, WithoutABarTheLoadStillCompletes) {
  open(1);
  auto& probe = h.object("Screen").addComponent<LoadingScreenProbe>();
  h.frames(1);
  probe.go(2);
  EXPECT_EQ(runUntilSceneChanges(), 2);
}

}  // namespace
}  // namespace quench::game
