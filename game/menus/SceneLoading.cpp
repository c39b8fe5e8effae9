#include "game/menus/SceneLoading.h"

#include "engine/core/World.h"

namespace quench::game {

Routine LoadLevelWithRealProgressBar(World& world, int a, Ref<Image> fillImage, std::shared_ptr<AsyncOperation>& ao) {
  ao = world.scenes().loadAsync(a);
  ao->allowSceneActivation = true;
  // Hold our own share: the screen may start another load and replace `ao`.
  std::shared_ptr<AsyncOperation> op = ao;
  while (!op->isDone() && !op->failed()) {
    if (Image* bar = fillImage.get()) {
      bar->setFillAmount(op->progress());
      if (op->progress() == 0.9f) bar->setFillAmount(1);
    }
    co_await nextFrame();
  }
}

}  // namespace quench::game
