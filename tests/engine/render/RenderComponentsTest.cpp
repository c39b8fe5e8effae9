// The renderer reads its components from lists the components keep themselves; these must
// follow enabling, activation, copies and destruction exactly, or drawing would touch freed
// memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

// The active list is shared by every world, so the count keeps only components whose world is w.
// Other harnesses alive at the same time then don't disturb it.
template <class T>
size_t listed(const World& w) {
  const auto& all = ActiveList<T>::all();
  return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](T* c) { return &c->world() == &w; }));
}

// Walks one renderer and one light through each way of entering and leaving the lists, with a
// count after each step, so a failure points at the step that left a stale or missing entry.
TEST(RenderComponentsTest, ListsFollowEnableActivationCopiesAndDestruction) {
  testing::Harness h;
  GameObject& parent = h.object("parent");
  GameObject& child = h.object("child", &parent);
  // The components sit on the child, so switching the parent off and on below tests activation
  // that is inherited, not set on their own object.
  MeshRenderer& a = child.addComponent<MeshRenderer>();
  child.addComponent<Light>();
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 1u);
  EXPECT_EQ(listed<Light>(h.world()), 1u);

  a.setEnabled(false);
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 0u);
  a.setEnabled(true);
  parent.setActive(false);
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 0u);
  EXPECT_EQ(listed<Light>(h.world()), 0u);
  parent.setActive(true);
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 1u);

  // Copying the parent copies its child too, so the copied renderer has to enter the list by
  // itself.
  GameObject& copy = h.world().instantiate(parent);
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 2u);
  h.world().destroy(parent);
  // A frame runs after destroy() before the lists are read, so removal is expected by the end of
  // that frame and not at the call.
  h.frames(1);
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 1u);
  // The entry left must belong to the copy. Its renderer is on a child, hence the climb to the
  // root before the names are compared.
  EXPECT_EQ(ActiveList<MeshRenderer>::all().back()->gameObject().transform().root().gameObject().name(), copy.name());
  h.world().destroy(copy);
  h.frames(1);
  EXPECT_EQ(listed<MeshRenderer>(h.world()), 0u);
  EXPECT_EQ(listed<Light>(h.world()), 0u);
}

TEST(RenderComponentsTest, ComponentsOfAnotherWorldAreNotCounted) {
  testing::Harness one, two;
  one.object("a").addComponent<TextMesh>();
  two.object("b").addComponent<TextMesh>();
  two.object("c").addComponent<TextMesh>();
  EXPECT_EQ(listed<TextMesh>(one.world()), 1u);
  EXPECT_EQ(listed<TextMesh>(two.world()), 2u);
}

TEST(RenderComponentsTest, TheLastEnabledRenderSettingsCount) {
  testing::Harness h;
  // No RenderSettings component exists yet, so these are the defaults. The last check compares
  // addresses, so current() has to return this same object again once no component is enabled.
  const RenderSettings& defaults = RenderSettings::current(h.world());
  EXPECT_FALSE(defaults.fog);
  RenderSettings& scene = h.object("scene").addComponent<RenderSettings>();
  GameObject& level = h.object("level");
  // Switched off before its component is added, so the new settings must not take over until the
  // level is activated.
  level.setActive(false);
  RenderSettings& own = level.addComponent<RenderSettings>();
  EXPECT_EQ(&RenderSettings::current(h.world()), &scene);
  level.setActive(true);
  EXPECT_EQ(&RenderSettings::current(h.world()), &own) << "the level brings its own look";
  level.setActive(false);
  EXPECT_EQ(&RenderSettings::current(h.world()), &scene) << "and gives the scene's back";
  scene.setEnabled(false);
  EXPECT_EQ(&RenderSettings::current(h.world()), &defaults);
}

TEST(RenderComponentsTest, EnumFieldsAreWrittenByTheirValuesNames) {
  // Scene files say "mesh": "Capsule", "type": "Spot", "clearFlags": "SolidColor"; the names
  // must line up with the enums' values.
  struct Case {
    const char* type;
    const char* field;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {"MeshRenderer", "mesh", static_cast<int>(PrimitiveType::Capsule), "Capsule"},
      {"MeshRenderer", "mesh", static_cast<int>(PrimitiveType::Quad), "Quad"},
      {"Light", "type", static_cast<int>(LightType::Spot), "Spot"},
      {"Camera", "clearFlags", static_cast<int>(CameraClearFlags::SolidColor), "SolidColor"},
      {"Camera", "clearFlags", static_cast<int>(CameraClearFlags::Nothing), "Nothing"},
      {"TextMesh", "anchor", static_cast<int>(TextAlign::LowerRight), "LowerRight"},
      {"RenderSettings", "fogMode", static_cast<int>(FogMode::ExponentialSquared), "ExponentialSquared"},
  };
  for (const Case& c : cases) {
    // Type and field are looked up by the same strings a scene file uses, so renaming either one
    // breaks this test as it would break the files.
    const ComponentType* t = TypeRegistry::find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    const FieldInfo* f = t->findField(c.field);
    ASSERT_NE(f, nullptr) << c.type << "." << c.field;
    // enumNames is indexed by the enum's number, so a name left out or out of order shifts the
    // ones after it. The range check stops the test before the index could run past the end.
    ASSERT_LT(static_cast<size_t>(c.value), f->ops.enumNames.size());
    EXPECT_EQ(f->ops.enumNames[static_cast<size_t>(c.value)], c.name);
  }
}

}  // namespace
}  // namespace quench
