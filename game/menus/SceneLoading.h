#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

namespace quench::game {

// The loading screens' routine: starts the asynchronous load of build index `a`, lets it switch
// in as soon as it is ready, and fills `fillImage` with the progress each frame (full when the
// progress reads exactly 0.9). `ao` keeps the operation for the screen that started it.
// With `fillImage` left empty the progress is polled and not shown.
Routine LoadLevelWithRealProgressBar(World& world, int a, Ref<Image> fillImage, std::shared_ptr<AsyncOperation>& ao);

}  // namespace quench::game
