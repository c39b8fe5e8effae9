// Physics materials in asset files:
//   {"type": "physicMaterial", "staticFriction": 0.2, "dynamicFriction": 0.2, "bounciness": 0}
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"
#include "engine/physics/PhysicMaterial.h"

namespace quench {
namespace {

// The bool exists only so that its initialiser runs during static initialisation, which registers
// the recipe without any explicit call.
[[maybe_unused]] const bool physicMaterialLoaderRegistered = [] {
  AssetDatabase::registerRecipe("physicMaterial", [](const JsonReader& r, AssetLoadContext&) -> std::shared_ptr<Asset> {
    r.allowOnly({"type", "staticFriction", "dynamicFriction", "bounciness"}, "a physics material");
    auto m = std::make_shared<PhysicMaterial>();
    // Each member's initial value is handed in as the fallback, so the defaults (0.6, 0.6 and 0)
    // are written only in the class; 0 and 1 are the range's ends.
    m->staticFriction = r.numberIn("staticFriction", m->staticFriction, 0, 1);
    m->dynamicFriction = r.numberIn("dynamicFriction", m->dynamicFriction, 0, 1);
    m->bounciness = r.numberIn("bounciness", m->bounciness, 0, 1);
    return m;
  });
  return true;
}();

}  // namespace
}  // namespace quench
