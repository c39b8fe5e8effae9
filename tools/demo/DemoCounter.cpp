/*
 * Registers the counter's fields and methods by name, so that tools can set, call and read them,
 * and implements what they do. Calls change the count, while update() samples the input once per
 * frame.
 */
#include "tools/demo/DemoCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"

namespace quench {

QUENCH_COMPONENT(DemoCounter) {
  type.field("count", &DemoCounter::count);
  type.field("step", &DemoCounter::step).range(-100, 100);
  type.field("mode", &DemoCounter::mode).names({"Up", "Down"});
  type.field("label", &DemoCounter::label);
  type.field("held", &DemoCounter::held);
  type.field("clicks", &DemoCounter::clicks);
  type.field("heldFrames", &DemoCounter::heldFrames);
  type.field("updates", &DemoCounter::updates);
  type.field("spaceFrames", &DemoCounter::spaceFrames);
  type.field("fireFrames", &DemoCounter::fireFrames);
  type.field("horizontal", &DemoCounter::horizontal);
  type.field("pointer", &DemoCounter::pointer).unit("px");
  type.field("display", &DemoCounter::display);
  type.field("partner", &DemoCounter::partner);
  type.field("spawnTemplate", &DemoCounter::spawnTemplate);
  type.field("spawned", &DemoCounter::spawned);
  type.method("increment", &DemoCounter::increment);
  type.method("add", &DemoCounter::add);
  type.method("setLabel", &DemoCounter::setLabel);
  type.method("spawn", &DemoCounter::spawn);
}

void DemoCounter::increment() {
  count += mode == Mode::Up ? step : -step;
  // The partner gets a plain add(1), whatever its own step or mode. Because add() does not pass
  // anything on, two counters that are each other's partner do not call back and forth forever.
  if (DemoCounter* p = partner.get(); p && p != this) p->add(1);
}

void DemoCounter::add(int amount) { count += amount; }

void DemoCounter::setLabel(const std::string& text) { label = text; }

void DemoCounter::spawn() {
  if (!spawnTemplate) return;
  // The height grows with the number of entries: the first copy sits 1 m up, the third 3 m.
  // Entries are not removed here, so a destroyed copy still keeps its place.
  const Vector3 at = transform().position() + Vector3{0, 1.0f + static_cast<float>(spawned.size()), 0};
  spawned.emplace_back(&instantiateTemplate(world(), *spawnTemplate, at, transform().rotation()));
}

void DemoCounter::update() {
  ++updates;
  if (held) ++heldFrames;
  const Input& in = world().input();
  if (in.getKey(Key::Space)) ++spaceFrames;
  if (in.getButton("Fire1")) ++fireFrames;
  horizontal = in.getAxis("Horizontal");
  pointer = in.mousePosition();
}

}  // namespace quench
