#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace quench {

namespace {

PointerHandler* handlerOf(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

bool usable(const Component& c) {
  if (c.isBeingDestroyed()) return false;
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  return !b || b->isActiveAndEnabled();
}

}  // namespace

Component* EventSystem::findHandler(const GameObject* from, bool press) const {
  for (const Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      PointerHandler* h = handlerOf(c.get());
      if (h && usable(*c) && (press ? h->handlesPress() : h->handlesDrag())) return c.get();
    }
  }
  return nullptr;
}

void EventSystem::setSelected(GameObject* object) {
  if (Button* old = selectedButton_.get()) old->setSelected(false);
  selected_ = object;
  selectedButton_ = object ? object->getComponent<Button>() : nullptr;
  if (Button* b = selectedButton_.get()) b->setSelected(true);
}

bool EventSystem::isPointerOverUi(int pointerId) const {
  auto it = tracks_.find(pointerId);
  return it != tracks_.end() && it->second.overUi;
}

void EventSystem::process(World& world, UiSystem& ui) {
  const Input& input = world.input();
  std::vector<Sample> samples;
  bool touching = false;
  for (const Pointer& p : input.pointers()) {
    // A finger down and up between two frames leaves a pointer with neither edge: nothing.
    if (!p.down && !p.pressedThisFrame && !p.releasedThisFrame && !tracks_.count(p.id)) continue;
    touching = true;
    samples.push_back({p.id, p.position, p.down, p.pressedThisFrame, p.releasedThisFrame});
  }
  // The platform also reports the first finger as the mouse, for game code that reads the
  // mouse button; while fingers are down, the mouse is that finger again and is left out.
  const bool mouseActive = input.getMouseButton(0) || input.getMouseButtonDown(0) || input.getMouseButtonUp(0);
  if (!touching && (mouseActive || tracks_.count(kMousePointer)))
    samples.push_back({kMousePointer, input.mousePosition(), input.getMouseButton(0), input.getMouseButtonDown(0),
                       input.getMouseButtonUp(0)});

  for (auto& [id, t] : tracks_) t.seen = false;
  for (const Sample& s : samples) handlePointer(s, ui, world);
  // A pointer that vanished without being reported released lets go outside any control.
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    PointerEvent e{it->first, it->second.lastPosition, {}, it->second.pressPosition};
    if (PointerHandler* h = handlerOf(it->second.press.get())) h->pointerUp(e, false);
    if (it->second.dragging)
      if (PointerHandler* d = handlerOf(it->second.drag.get())) d->endDrag(e);
    it = tracks_.erase(it);
  }

  navigate(world, ui);
}

void EventSystem::handlePointer(const Sample& s, UiSystem& ui, World& world) {
  if (s.pressed) {
    // A press without the release of the one before (a missed frame) ends that one first.
    if (auto old = tracks_.find(s.id); old != tracks_.end()) {
      PointerEvent e{s.id, s.position, {}, old->second.pressPosition};
      if (PointerHandler* h = handlerOf(old->second.press.get())) h->pointerUp(e, false);
      if (old->second.dragging)
        if (PointerHandler* d = handlerOf(old->second.drag.get())) d->endDrag(e);
      tracks_.erase(old);
    }
    const UiLayout::Element* hit = ui.layout(world).hit(s.position);
    Track t;
    t.pressPosition = t.lastPosition = s.position;
    t.overUi = hit != nullptr;
    t.seen = true;
    const GameObject* on = hit ? &hit->graphic->gameObject() : nullptr;
    t.press = findHandler(on, true);
    t.drag = findHandler(on, false);
    Component* pressed = t.press.get();
    tracks_[s.id] = t;
    // Touching a button selects it; touching anything else clears the selection.
    auto* button = dynamic_cast<Button*>(pressed);
    setSelected(button && button->isInteractable() ? &button->gameObject() : nullptr);
    if (PointerHandler* h = handlerOf(pressed)) h->pointerDown({s.id, s.position, {}, s.position});
    if (!s.released) return;
  }

  auto it = tracks_.find(s.id);
  if (it == tracks_.end()) return;
  Track& t = it->second;
  t.seen = true;
  PointerEvent e{s.id, s.position, s.position - t.lastPosition, t.pressPosition};
  t.lastPosition = s.position;

  if (s.down && !s.released) {
    PointerEvent dragEvent = e;
    if (!t.dragging && t.drag && Vector2::distance(s.position, t.pressPosition) >= kDragThreshold) {
      t.dragging = true;
      // Dragging a scroll view by a button in it: the button is let go, without a tap.
      if (t.press && t.press != t.drag) {
        if (PointerHandler* h = handlerOf(t.press.get())) h->pointerUp(e, false);
        t.press.reset();
      }
      if (PointerHandler* d = handlerOf(t.drag.get())) d->beginDrag(e);
      // The first drag carries the way moved since the press, so the content keeps to the
      // finger instead of lagging by the threshold.
      dragEvent.delta = s.position - t.pressPosition;
    }
    if (t.dragging)
      if (PointerHandler* d = handlerOf(t.drag.get())) d->drag(dragEvent);
    if (PointerHandler* h = handlerOf(t.press.get())) h->pointerMove(e);
    return;
  }

  if (s.released || !s.down) {
    Track done = t;
    tracks_.erase(it);
    if (Component* pressed = done.press.get()) {
      const UiLayout::Element* hit = ui.layout(world).hit(s.position);
      const bool inside = hit && findHandler(&hit->graphic->gameObject(), true) == pressed;
      handlerOf(pressed)->pointerUp(e, inside);
    }
    if (done.dragging)
      if (PointerHandler* d = handlerOf(done.drag.get())) d->endDrag(e);
  }
}

void EventSystem::navigate(World& world, UiSystem& ui) {
  const Input& in = world.input();
  auto down = [&](Key k, const char* button) { return in.getKeyDown(k) || in.getButtonDown(button); };
  // The layout is only needed, and only built, in a frame with a move.
  if (in.getKeyDown(Key::Tab)) {
    stepSelection(ui.layout(world), in.getKey(Key::LeftShift));
  } else if (down(Key::Up, "Navigate Up")) {
    moveSelection(ui.layout(world), {0, 1});
  } else if (down(Key::Down, "Navigate Down")) {
    moveSelection(ui.layout(world), {0, -1});
  } else if (down(Key::Left, "Navigate Left")) {
    moveSelection(ui.layout(world), {-1, 0});
  } else if (down(Key::Right, "Navigate Right")) {
    moveSelection(ui.layout(world), {1, 0});
  }
  if (down(Key::Enter, "Submit"))
    if (Button* b = selectedButton_.get(); b && selected_) b->click();
}

namespace {

std::vector<const UiLayout::Control*> selectable(const UiLayout& layout) {
  std::vector<const UiLayout::Control*> out;
  for (const UiLayout::Control& c : layout.buttons())
    if (c.button->isInteractable()) out.push_back(&c);
  return out;
}

const UiLayout::Control* firstOnTopCanvas(const std::vector<const UiLayout::Control*>& all) {
  if (all.empty()) return nullptr;
  const size_t top = all.back()->canvas;
  for (const UiLayout::Control* c : all)
    if (c->canvas == top) return c;
  return nullptr;
}

}  // namespace

void EventSystem::stepSelection(const UiLayout& layout, bool backwards) {
  auto all = selectable(layout);
  if (all.empty()) return;
  const Button* current = selectedButton_.get();
  auto it = std::find_if(all.begin(), all.end(), [&](const UiLayout::Control* c) { return c->button == current; });
  const UiLayout::Control* next;
  if (it == all.end()) {
    next = backwards ? all.back() : all.front();
  } else {
    const size_t i = static_cast<size_t>(it - all.begin());
    next = all[backwards ? (i + all.size() - 1) % all.size() : (i + 1) % all.size()];
  }
  setSelected(&next->button->gameObject());
}

void EventSystem::moveSelection(const UiLayout& layout, Vector2 dir) {
  auto all = selectable(layout);
  const Button* current = selectedButton_.get();
  auto it = std::find_if(all.begin(), all.end(), [&](const UiLayout::Control* c) { return c->button == current; });
  if (it == all.end()) {
    if (const UiLayout::Control* first = firstOnTopCanvas(all)) setSelected(&first->button->gameObject());
    return;
  }
  // From the edge of the current button that faces the direction, the best candidate is the
  // one furthest along the direction for its distance: dot / distance squared.
  const Rect& from = (*it)->pixelRect;
  const Vector2 origin = from.center() + Vector2{dir.x * from.width * 0.5f, dir.y * from.height * 0.5f};
  const UiLayout::Control* best = nullptr;
  float bestScore = 0;
  for (const UiLayout::Control* c : all) {
    if (c == *it) continue;
    const Vector2 v = c->pixelRect.center() - origin;
    const float along = Vector2::dot(dir, v);
    if (along <= 0) continue;
    const float score = along / std::max(v.sqrLength(), 1e-6f);
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (best) setSelected(&best->button->gameObject());
}

}  // namespace quench
