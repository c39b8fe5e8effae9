/*
 * Draws two Dear ImGui windows: the scene with its statistics, object tree and static state, and
 * the components of the selected object. The selection is held as an id and resolved again on
 * every draw, so the code must cope with it giving null. Values of every kind pass through
 * drawValue, which writes the edit straight into the value's memory and returns whether it
 * changed. For component fields that result leads on to fieldEdited; for statics it is dropped.
 * draw has to run inside an open ImGui frame.
 */
#include "engine/render/LiveEditor.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticsInfo.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quench {

// Null when the id resolves to nothing or to an object that is not a GameObject, as dynamic_cast
// passes null through.
GameObject* LiveEditor::selected() const { return dynamic_cast<GameObject*>(Object::resolve(selected_)); }

void LiveEditor::select(const GameObject* object) { selected_ = object ? object->id() : ObjectId{}; }

void LiveEditor::draw(World& world, const RenderStats& stats, float frameSeconds) {
  // The first frame is taken as it is; later ones move the value by a twentieth of the difference.
  // With 0.016 s held and a frame of 0.036 s the result is 0.0152 + 0.0018 = 0.017 s.
  smoothedFrame_ = smoothedFrame_ <= 0 ? frameSeconds : smoothedFrame_ * 0.95f + frameSeconds * 0.05f;
  // FirstUseEver leaves the window where the user last put it; without the condition it would jump
  // back every frame.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, 460), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    ImGui::Text("frame %.2f ms (%.0f fps)", smoothedFrame_ * 1000.0f, smoothedFrame_ > 0 ? 1.0f / smoothedFrame_ : 0.0f);
    ImGui::Text("objects %zu, draw calls %u", world.objectCount(), stats.drawCalls);
    ImGui::Text("meshes %u in %u batches, culled %u", stats.meshInstances, stats.meshBatches, stats.culled);
    ImGui::Text("cameras %u, particles %u, 3D texts %u", stats.cameras, stats.particles, stats.textMeshes);
    ImGui::Text("scene '%s', time scale %.2f", world.scenes().activeName().c_str(), world.time().timeScale);
    ImGui::Separator();
    for (GameObject* root : world.roots()) drawTree(*root);
    drawStatics();
  }
  // ImGui wants End for every Begin, even when Begin returned false for a collapsed window, so it
  // stands outside the if.
  ImGui::End();

  // Resolved after the tree is drawn, so a click there already decides what the second window
  // shows in this frame.
  GameObject* go = selected();
  if (!go) return;
  ImGui::SetNextWindowPos(ImVec2(320, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("LiveEditor")) {
    bool active = go->activeSelf();
    if (ImGui::Checkbox("##active", &active)) go->setActive(active);
    ImGui::SameLine();
    std::string name = go->name();
    if (ImGui::InputText("name", &name)) go->setName(name);
    ImGui::TextDisabled("%s  tag %s", go->path().c_str(), go->tag().c_str());
    // The index also counts skipped components, so the others keep their ImGui ids while one is
    // being destroyed.
    int index = 0;
    for (auto& c : go->components()) {
      if (c && !c->isBeingDestroyed()) drawComponent(*c, index);
      ++index;
    }
  }
  ImGui::End();
}

// The game's static state (the mission fields and the like), edited like component fields.
void LiveEditor::drawStatics() {
  const auto holders = StaticsRegistry::all();
  if (holders.empty()) return;
  ImGui::Separator();
  for (const StaticsType* holder : holders) {
    if (!ImGui::CollapsingHeader(holder->name.c_str())) continue;
    // Two holders may have fields of the same name; the pushed id keeps their widgets apart.
    ImGui::PushID(holder->name.c_str());
    for (const StaticField& f : holder->fields) drawValue(f.info.name.c_str(), f.info.ops, f.address, &f.info);
    ImGui::PopID();
  }
}

void LiveEditor::drawTree(GameObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (object.id() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  // The node's id comes from the object's index, not its name, so objects with equal names stay
  // separate and renaming one does not fold its node.
  const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(object.id().index)), flags, "%s",
                                      object.name().c_str());
  // Popped before the children are drawn, so that each child chooses its own colour.
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // IsItemClicked asks about the last item, so it must come before any child is drawn.
  if (ImGui::IsItemClicked()) selected_ = object.id();
  if (open) {
    for (Transform* child : object.transform().children()) drawTree(child->gameObject());
    // A leaf also reports itself open and pushes a level, so it needs this pop too.
    ImGui::TreePop();
  }
}

void LiveEditor::drawComponent(Component& c, int index) {
  // Keeps two components of the same type on one object from sharing widget ids.
  ImGui::PushID(index);
  const ComponentType& type = c.type();
  const bool open = ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
  if (open) {
    if (auto* t = dynamic_cast<Transform*>(&c)) {
      // The transform keeps its pose private behind setters, so it is edited through them.
      Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
      if (ImGui::DragFloat3("position", &p.x, 0.05f)) t->setLocalPosition(p);
      if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t->setLocalEulerAngles(e);
      if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t->setLocalScale(s);
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      bool enabled = b->enabled();
      if (ImGui::Checkbox("enabled", &enabled)) b->setEnabled(enabled);
    }
    // A change inside an array or struct is reported as a change of the whole field that contains
    // it.
    for (const FieldInfo* f : type.fields())
      if (drawValue(f->name.c_str(), f->ops, f->address(c), f)) fieldEdited(c, *f);
  }
  ImGui::PopID();
}

void LiveEditor::fieldEdited(Component& component, const FieldInfo& field) {
  component.type().notifyFieldChanged(component, field);
}

// Draws the widget for the value at v and returns true if it was edited in this frame. The casts
// are unchecked, so v must point to the type that ops.kind stands for. Arrays and structs call
// this again for their parts; references and assets are only shown and return false.
bool LiveEditor::drawValue(const char* label, const ValueOps& ops, void* v, const FieldInfo* hints) {
  // Array elements come without hints and so get the widgets without limits.
  const bool ranged = hints && hints->hasRange;
  switch (ops.kind) {
    case FieldKind::Bool: return ImGui::Checkbox(label, static_cast<bool*>(v));
    case FieldKind::Int:
      if (ranged)
        return ImGui::SliderInt(label, static_cast<int*>(v), static_cast<int>(hints->rangeMin),
                                static_cast<int>(hints->rangeMax));
      return ImGui::DragInt(label, static_cast<int*>(v));
    case FieldKind::Float:
      if (ranged) return ImGui::SliderFloat(label, static_cast<float*>(v), hints->rangeMin, hints->rangeMax);
      return ImGui::DragFloat(label, static_cast<float*>(v), 0.05f);
    case FieldKind::String: return ImGui::InputText(label, static_cast<std::string*>(v));
    case FieldKind::Vector2: return ImGui::DragFloat2(label, &static_cast<Vector2*>(v)->x, 0.05f);
    case FieldKind::Vector3: return ImGui::DragFloat3(label, &static_cast<Vector3*>(v)->x, 0.05f);
    case FieldKind::Euler: {
      auto* q = static_cast<Quaternion*>(v);
      Vector3 e = q->eulerAngles();
      // The quaternion is written only after an edit, so merely showing a rotation never alters it
      // through the conversion to angles and back.
      if (!ImGui::DragFloat3(label, &e.x, 0.5f)) return false;
      *q = Quaternion::euler(e);
      return true;
    }
    case FieldKind::Color: return ImGui::ColorEdit4(label, &static_cast<Color*>(v)->r);
    case FieldKind::Enum: {
      int* value = static_cast<int*>(v);
      // A value outside the names shows as "?" instead of reading past the list: with three names,
      // 3 or -1 does so. The test for negatives must come before the cast to size_t.
      const char* current = *value >= 0 && static_cast<size_t>(*value) < ops.enumNames.size()
                                ? ops.enumNames[static_cast<size_t>(*value)].c_str()
                                : "?";
      bool changed = false;
      if (ImGui::BeginCombo(label, current)) {
        // The position in the list is the value written. Picking the current entry again also
        // counts as a change.
        for (size_t i = 0; i < ops.enumNames.size(); ++i)
          if (ImGui::Selectable(ops.enumNames[i].c_str(), static_cast<int>(i) == *value)) {
            *value = static_cast<int>(i);
            changed = true;
          }
        ImGui::EndCombo();
      }
      return changed;
    }
    case FieldKind::Array: {
      const size_t n = ops.arraySize(v);
      bool changed = false;
      // The label alone is the node's id and the size is only text, so the node stays open when
      // the array grows or shrinks.
      if (ImGui::TreeNode(label, "%s [%zu]", label, n)) {
        for (size_t i = 0; i < n && ops.element; ++i) {
          ImGui::PushID(static_cast<int>(i));
          // The |= calls drawValue for every element; a short-circuiting || would stop drawing the
          // rest after the first change.
          changed |= drawValue(std::to_string(i).c_str(), *ops.element, ops.arrayAt(v, i), nullptr);
          ImGui::PopID();
        }
        ImGui::TreePop();
      }
      return changed;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* target = ops.getRef(v);
      std::string shown = "(none)";
      if (auto* go = dynamic_cast<GameObject*>(target)) shown = go->path();
      else if (auto* comp = dynamic_cast<Component*>(target)) shown = comp->gameObject().path() + " : " + comp->type().name;
      ImGui::LabelText(label, "%s", shown.c_str());
      // Only references to objects can be clicked, not those to components. When clicked in the
      // component window, the new selection appears on the next draw.
      if (auto* go = dynamic_cast<GameObject*>(target); go && ImGui::IsItemClicked()) selected_ = go->id();
      return false;
    }
    case FieldKind::AssetRef: {
      std::shared_ptr<Asset> a = ops.getAsset(v);
      ImGui::LabelText(label, "%s", a ? (a->assetPath().empty() ? "(unnamed asset)" : a->assetPath().c_str()) : "(none)");
      return false;
    }
    case FieldKind::Struct: {
      bool changed = false;
      if (ImGui::TreeNode(label)) {
        // Members bring their own hints, so their ranges apply inside a struct as well.
        for (const FieldInfo& m : ops.structType->fields) changed |= drawValue(m.name.c_str(), m.ops, m.member(v), &m);
        ImGui::TreePop();
      }
      return changed;
    }
  }
  return false;
}

}  // namespace quench
