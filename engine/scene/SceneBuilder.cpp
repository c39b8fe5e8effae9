/*
 * Builds the object trees described by a SceneData inside a world, in one go or spread over
 * several calls. Steps lists the objects parents first, then run creates them all with their
 * components and only afterwards fills in fields, so references may point forwards or backwards in
 * the file. Its counters carry over between calls, which lets a caller give it a deadline and
 * continue later. build and instantiateTemplate run the same steps without a time limit.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"

namespace quench {

SceneBuilder::Steps::Steps(const SceneData& data, Transform* parent)
    : data_(data), parent_(parent), built_(static_cast<size_t>(data.objectCount)) {
  // The file's objects in pre-order, each with its parent: the order a recursive build visits.
  std::vector<std::pair<const ObjectData*, int>> stack;
  // Pushed in reverse so that the first sibling is popped first. Roots A (with children B and C)
  // and D come out as A, B, C, D with parents -1, 0, 0, -1.
  for (auto it = data.roots.rbegin(); it != data.roots.rend(); ++it) stack.emplace_back(&*it, -1);
  while (!stack.empty()) {
    auto [o, parentIndex] = stack.back();
    stack.pop_back();
    order_.push_back(o);
    parentOf_.push_back(parentIndex);
    for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.emplace_back(&*it, o->index);
  }
}

// The parent must have been created already, which the pre-order ensures. Index -1 marks a root,
// which goes under the parent given to Steps.
void SceneBuilder::Steps::create(World& world, const ObjectData& o, int parentIndex) {
  Transform* parent = parentIndex < 0 ? parent_ : &built_[static_cast<size_t>(parentIndex)].object->transform();
  GameObject& go = world.createObject(o.name, parent);
  if (o.tag != go.tag()) go.setTag(o.tag);
  if (!o.active) go.setActive(false);
  if (o.survivesLoads) world.dontDestroyOnLoad(go);
  Transform& t = go.transform();
  t.setLocalPosition(o.position);
  t.setLocalRotation(o.rotation);
  t.setLocalScale(o.scale);
  Built& b = built_[static_cast<size_t>(o.index)];
  b.object = &go;
  b.slots.reserve(o.components.size() + 1);
  // Slot 0 is the transform and slot k the k-th listed component, the numbering that
  // RefValue::slot uses.
  b.slots.push_back(&t);
  for (const ComponentData& c : o.components) {
    Component* component = go.addComponent(*c.type);
    if (!c.enabled)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->setEnabled(false);
    b.slots.push_back(component);
  }
}

void SceneBuilder::Steps::fill(const ObjectData& o) {
  const Built& b = built_[static_cast<size_t>(o.index)];
  // References are followed by node and slot within this build, not by path, so each copy of a
  // template points into itself. An unresolved node or a slot out of range gives null.
  const auto resolve = [&](const RefValue& ref, const ValueOps&) -> Object* {
    if (ref.node < 0 || ref.node >= static_cast<int>(built_.size())) return nullptr;
    const Built& target = built_[static_cast<size_t>(ref.node)];
    if (ref.slot < 0) return target.object;
    return static_cast<size_t>(ref.slot) < target.slots.size() ? target.slots[static_cast<size_t>(ref.slot)] : nullptr;
  };
  for (size_t i = 0; i < o.components.size(); ++i) {
    // Offset by one because slot 0 holds the transform.
    Component& c = *b.slots[i + 1];
    const auto& fields = o.components[i].fields;
    for (const FieldData& f : fields) FieldCodec::store(f.field->ops, f.value, f.field->address(c), resolve);
    // Once all are in, so a component re-deriving its state sees the file's whole set.
    for (const FieldData& f : fields) c.type().notifyFieldChanged(c, *f.field);
  }
}

float SceneBuilder::Steps::run(World& world, Clock::time_point deadline) {
  const size_t n = order_.size();
  // The clock is read every few objects: an object takes about a microsecond to build.
  constexpr size_t kBetweenLooks = 8;
  size_t sinceLook = 0;
  const auto timeUp = [&] {
    // The count starts anew in each call, so even a deadline already past lets eight steps through
    // and repeated calls make progress.
    if (++sinceLook < kBetweenLooks) return false;
    sinceLook = 0;
    return Clock::now() >= deadline;
  };
  while (created_ < n) {
    create(world, *order_[created_], parentOf_[created_]);
    ++created_;
    // Creating and filling count as half each: with 10 objects, stopping after 8 are created
    // returns 8 / 20 = 0.4.
    if (timeUp()) return static_cast<float>(created_ + filled_) / static_cast<float>(2 * n);
  }
  // Fields last, once every object a reference may name exists.
  while (filled_ < n) {
    fill(*order_[filled_]);
    ++filled_;
    // After the last object the clock is not consulted, so a finished build returns 1 instead of
    // stopping for time.
    if (filled_ < n && timeUp()) return static_cast<float>(created_ + filled_) / static_cast<float>(2 * n);
  }
  return 1.0f;
}

// Meaningful only once run has created the objects; the result follows the order of the roots in
// the file.
std::vector<GameObject*> SceneBuilder::Steps::roots() const {
  std::vector<GameObject*> roots;
  roots.reserve(data_.roots.size());
  for (const ObjectData& root : data_.roots) roots.push_back(built_[static_cast<size_t>(root.index)].object);
  return roots;
}

std::vector<GameObject*> SceneBuilder::build(World& world, const SceneData& data, Transform* parent) {
  World::BuildScope scope(world);
  Steps steps(data, parent);
  // With the latest possible deadline a single call finishes the build, so its progress value is
  // not needed.
  steps.run(world, Steps::Clock::time_point::max());
  return steps.roots();
}

GameObject& instantiateTemplate(World& world, const Prefab& prefab, Transform* parent) {
  World::BuildScope scope(world);
  // front relies on a template having exactly one root.
  GameObject& root = *SceneBuilder::build(world, prefab.data(), parent).front();
  root.setName(root.name() + "(Clone)");
  return root;
}

GameObject& instantiateTemplate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  World::BuildScope scope(world);
  GameObject& root = instantiateTemplate(world, prefab, parent);
  // Replaces the position and rotation the root got from the file; its scale is not set here.
  root.transform().setPositionAndRotation(position, rotation);
  return root;
}

}  // namespace quench
