/*
 * Keeps a list of canvases and turns it, on request, into a sorted and freshly built layout.
 * Canvases enter through addCanvas() or through one scan of the world on the first canvases()
 * call. There is a single layout_, so a reference returned by layout() shows new contents after
 * the next call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/screen/Painter.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace quench {

namespace {

// Sibling indices from the root down: comparing two gives hierarchy order.
std::vector<int> hierarchyKey(const GameObject& object) {
  // An object with sibling index 2 under a root with index 1 gets {1, 2}, which sorts after its
  // parent's {1} and before {2}.
  std::vector<int> key;
  for (const Transform* t = &object.transform(); t; t = t->parent()) key.push_back(t->siblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

void UiSystem::addCanvas(Canvas& canvas) {
  // The scan in canvases() can meet a canvas that has already added itself; a second entry would
  // draw it twice.
  for (const Ref<Canvas>& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas || !c; });
}

std::vector<Canvas*> UiSystem::canvases(World& world) {
  if (!scanned_) {
    scanned_ = true;
    for (Canvas* c : world.findComponents<Canvas>())
      if (c->isActiveAndEnabled()) addCanvas(*c);
  }
  // Dead references must go first, because the loop below uses ref.get() without a null test.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> keyed;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas())
      keyed.push_back({{c->sortingOrder, hierarchyKey(c->gameObject())}, c});
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  out.reserve(keyed.size());
  for (auto& [key, c] : keyed) out.push_back(c);
  return out;
}

const UiLayout& UiSystem::layout(World& world) {
  layout_.build(canvases(world), Screen::safeAreaOf(world));
  return layout_;
}

void UiSystem::lateStep(World& world, float) { events_.process(world, *this); }

void UiSystem::render(World& world) {
  Painter* p = Screen::painterOf(world);
  if (!p) return;
  Painter& painter = *p;
  // The height flips clips to y down: on a 720 px high screen, y = 100 with height 50 becomes 720
  // - 100 - 50 = 570.
  const Vector2 screen = Screen::sizeOf(world);
  const UiLayout& l = layout(world);
  bool clipping = false;
  Rect clip;
  for (const UiLayout::Element& e : l.elements()) {
    // Neighbours with the same clip share one push. An element's clip already includes its
    // ancestors' masks, so one pushed clip at a time is enough.
    if (e.clipped != clipping || (e.clipped && !(e.clip == clip))) {
      if (clipping) painter.popClip();
      clipping = e.clipped;
      clip = e.clip;
      // The painter's space is top-left, y down.
      if (clipping) painter.pushClip({clip.x, screen.y - clip.y - clip.height, clip.width, clip.height});
    }
    e.graphic->draw(painter, e.layout, screen);
  }
  if (clipping) painter.popClip();
}

}  // namespace quench
