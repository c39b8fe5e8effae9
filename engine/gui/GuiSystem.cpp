/*
 * Keeps a list of legacy elements and draws the active ones from lowest z to highest at each
 * render. Elements join and leave the list as they are enabled and disabled. The Gui is reset even
 * without a painter, so its call count still restarts.
 */
#include "engine/gui/GuiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/screen/Screen.h"

namespace quench {

void GuiSystem::addElement(Behaviour& element) {
  // An element may arrive both from its own onEnable and from the scan in render(); listing it
  // twice would draw it twice.
  for (const Ref<Behaviour>& e : elements_)
    if (e.get() == &element) return;
  elements_.emplace_back(&element);
}

void GuiSystem::removeElement(Behaviour& element) {
  std::erase_if(elements_, [&](const Ref<Behaviour>& e) { return e.get() == &element || !e; });
}

void GuiSystem::render(World& world) {
  Painter* painter = Screen::painterOf(world);
  const Vector2 screen = Screen::sizeOf(world);
  gui_.beginPass(painter, screen);
  // Runs once, to pick up elements that were enabled before this system could be found.
  if (!scanned_) {
    scanned_ = true;
    for (GuiTexture* t : world.findComponents<GuiTexture>())
      if (t->isActiveAndEnabled()) addElement(*t);
    for (GuiText* t : world.findComponents<GuiText>())
      if (t->isActiveAndEnabled()) addElement(*t);
  }
  // Dead references must go before the loop below, which dereferences every entry.
  std::erase_if(elements_, [](const Ref<Behaviour>& e) { return !e; });
  if (!painter) return;
  std::vector<Behaviour*> order;
  for (const Ref<Behaviour>& e : elements_)
    if (e->isActiveAndEnabled()) order.push_back(e.get());
  // Stable, so elements of equal z keep their list order and do not swap between frames.
  std::stable_sort(order.begin(), order.end(),
                   [](Behaviour* a, Behaviour* b) { return a->transform().position().z < b->transform().position().z; });
  const Rect area = Screen::safeAreaOf(world);
  for (Behaviour* b : order) {
    if (auto* t = dynamic_cast<GuiTexture*>(b)) t->draw(*painter, screen, area);
    if (auto* t = dynamic_cast<GuiText*>(b)) t->draw(*painter, screen, area);
  }
}

}  // namespace quench
