#include "engine/scene/SceneBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"

namespace quench {

namespace {

struct Built {
  GameObject* object = nullptr;
  std::vector<Component*> slots;  ///< 0 the transform, then the listed components
};

void create(World& world, const ObjectData& o, Transform* parent, std::vector<Built>& built) {
  GameObject& go = world.createObject(o.name, parent);
  if (o.tag != go.tag()) go.setTag(o.tag);
  if (!o.active) go.setActive(false);
  if (o.survivesLoads) world.dontDestroyOnLoad(go);
  Transform& t = go.transform();
  t.setLocalPosition(o.position);
  t.setLocalRotation(o.rotation);
  t.setLocalScale(o.scale);
  Built& b = built[static_cast<size_t>(o.index)];
  b.object = &go;
  b.slots.reserve(o.components.size() + 1);
  b.slots.push_back(&t);
  for (const ComponentData& c : o.components) {
    Component* component = go.addComponent(*c.type);
    if (!c.enabled)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->setEnabled(false);
    b.slots.push_back(component);
  }
  for (const ObjectData& child : o.children) create(world, child, &t, built);
}

void fill(const ObjectData& o, std::vector<Built>& built) {
  const Built& b = built[static_cast<size_t>(o.index)];
  const auto resolve = [&](const RefValue& ref, const ValueOps&) -> Object* {
    if (ref.node < 0 || ref.node >= static_cast<int>(built.size())) return nullptr;
    const Built& target = built[static_cast<size_t>(ref.node)];
    if (ref.slot < 0) return target.object;
    return static_cast<size_t>(ref.slot) < target.slots.size() ? target.slots[static_cast<size_t>(ref.slot)] : nullptr;
  };
  for (size_t i = 0; i < o.components.size(); ++i) {
    Component& c = *b.slots[i + 1];
    const auto& fields = o.components[i].fields;
    for (const FieldData& f : fields) FieldCodec::store(f.field->ops, f.value, f.field->address(c), resolve);
    // Once all are in, so a component re-deriving its state sees the file's whole set.
    for (const FieldData& f : fields) c.type().notifyFieldChanged(c, *f.field);
  }
  for (const ObjectData& child : o.children) fill(child, built);
}

}  // namespace

std::vector<GameObject*> SceneBuilder::build(World& world, const SceneData& data, Transform* parent) {
  World::BuildScope scope(world);
  std::vector<Built> built(static_cast<size_t>(data.objectCount));
  for (const ObjectData& root : data.roots) create(world, root, parent, built);
  // Fields last, once every object a reference may name exists.
  for (const ObjectData& root : data.roots) fill(root, built);
  std::vector<GameObject*> roots;
  roots.reserve(data.roots.size());
  for (const ObjectData& root : data.roots) roots.push_back(built[static_cast<size_t>(root.index)].object);
  return roots;
}

GameObject& instantiateTemplate(World& world, const Prefab& prefab, Transform* parent) {
  World::BuildScope scope(world);
  GameObject& root = *SceneBuilder::build(world, prefab.data(), parent).front();
  root.setName(root.name() + "(Clone)");
  return root;
}

GameObject& instantiateTemplate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  World::BuildScope scope(world);
  GameObject& root = instantiateTemplate(world, prefab, parent);
  root.transform().setPositionAndRotation(position, rotation);
  return root;
}

}  // namespace quench
