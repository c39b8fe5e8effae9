/*
 * Works through two parallel lists in a single routine, sleeping until an entry is due and then
 * calling its method by name. The position in the lists is kept in a field, which also serves as
 * the number of calls made so far.
 */
#include "game/menus/SceneTimeline.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiCall.h"

namespace quench::game {

QUENCH_COMPONENT(SceneTimeline) {
  type.field("target", &SceneTimeline::target);
  type.field("component", &SceneTimeline::component);
  type.field("times", &SceneTimeline::times).unit("s");
  type.field("methods", &SceneTimeline::methods);
}

void SceneTimeline::start() {
  if (times.size() != methods.size())
    Log::error("SceneTimeline on \"" + gameObject().name() + "\" has " + std::to_string(times.size()) + " times and " +
               std::to_string(methods.size()) + " methods; give one time per method. The extra ones are skipped.");
  startRoutine(play());
}

// Times are measured from the start, so each wait is the difference to what has already been
// waited. Times of 2, 5, 4 and 6 give waits of 2, 3, 0 and 1 s: the third entry follows the second
// at once, and the fourth still comes at 6 s.
Routine SceneTimeline::play() {
  const size_t count = std::min(times.size(), methods.size());
  double elapsed = 0;
  while (static_cast<size_t>(next_) < count) {
    const size_t k = static_cast<size_t>(next_);
    // A moment earlier than the one before comes right after it.
    const double wait = std::max(0.0, static_cast<double>(times[k]) - elapsed);
    if (wait > 0) co_await waitForSeconds(wait);
    elapsed += wait;
    UiCall call;
    call.target = target;
    call.component = component;
    call.method = methods[k];
    // Counted before the call, so a method that asks for the number of calls made finds itself
    // included.
    ++next_;
    call.invoke(*this, "timeline entry " + std::to_string(k));
  }
}

}  // namespace quench::game
