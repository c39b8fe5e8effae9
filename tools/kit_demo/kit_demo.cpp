// The game packages at work in one scene built in code: a floor with a few walls, the player
// of the character kit with its camera, a fighter that chases and hits it, the car of the
// vehicle package driving its circles, a light, and the minimap in the HUD's corner. A script
// plays it: the player walks up, aims, then strikes the fighter down; the view then cuts to
// the car's chase camera. A screenshot is written at each stage:
//   xvfb-run -a -s "-screen 0 1280x720x24" kit_demo --out DIR
//   kit_demo --headless        (no window: steps the same script and prints what happened)
// Screenshots: 1 the fighter coming, 2 the player aiming over the shoulder, 3 the fighter lying
// where it fell, 4 the car's chase camera with the minimap following the car.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Material.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/WindowedRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "packages/character/AICharacter.h"
#include "packages/character/CharacterNotifications.h"
#include "packages/character/Health.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/minimap/MiniMapController.h"
#include "packages/minimap/MiniMapMarker.h"
#include "packages/minimap/MiniMapView.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleFollowCamera.h"

namespace quench {
namespace {

using character::AICharacter;
using character::Health;
using character::ThirdPersonCamera;
using character::ThirdPersonController;

// Each call makes a separate material. Objects share one only when the caller keeps the result and
// passes it on, as the walls and tyres do.
AssetRef<Material> paint(Color c, float gloss = 0.2f) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->floats["_Glossiness"] = gloss;
  return m;
}

// Position and scale are local to the parent, and without a parent they are world values. The
// shape is only drawn: it gets no collider.
GameObject& shape(World& w, const std::string& name, PrimitiveType type, Vector3 pos, Vector3 scale,
                  AssetRef<Material> m, Transform* parent = nullptr) {
  GameObject& go = w.createObject(name, parent);
  go.transform().setLocalPosition(pos);
  go.transform().setLocalScale(scale);
  auto& r = go.addComponent<MeshRenderer>();
  r.mesh = type;
  r.material = std::move(m);
  return go;
}

// A solid, drawn box: ground agents walk on (walkable) or go round.
GameObject& block(World& w, const std::string& name, Vector3 centre, Vector3 size, AssetRef<Material> m, bool walkable) {
  // The object itself keeps a scale of 1 and only its mesh child is scaled. The collider can then
  // take the size in metres directly, without the scale being applied to it a second time.
  GameObject& go = w.createObject(name);
  go.transform().setPosition(centre);
  go.addComponent<BoxCollider>().size = size;
  go.addComponent<NavMeshSurface>().walkable = walkable;
  shape(w, name + " Mesh", PrimitiveType::Cube, {}, size, std::move(m), &go.transform());
  return go;
}

// A character's body: a capsule with a visor on the side it faces.
void body(World& w, GameObject& character, Color c) {
  // The capsule is centred 1 m up, like the colliders the characters get in build(), so a
  // character's origin lies at its feet. The visor sits forward on +z to show which way it faces.
  shape(w, "Body", PrimitiveType::Capsule, {0, 1, 0}, {1, 1, 1}, paint(c, 0.4f), &character.transform());
  shape(w, "Visor", PrimitiveType::Cube, {0, 1.55f, 0.38f}, {0.7f, 0.2f, 0.3f}, paint({0.1f, 0.1f, 0.12f, 1}, 0.9f),
        &character.transform());
}

// Both anchors and the pivot share one corner, so pos is the gap from that corner of the parent to
// the same corner of the element. At the top-right corner the values must be negative to move
// inwards.
RectTransform& element(World& w, const char* name, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject& go = w.createObject(name, &parent.transform());
  auto& rt = go.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return rt;
}

// Handles that build() fills in and play() and report() read each frame or at the end. The world
// owns the objects, so the plain pointers hold only while those objects exist.
struct Demo {
  ThirdPersonController* player = nullptr;
  ThirdPersonCamera* rig = nullptr;
  Camera* mainCamera = nullptr;
  Camera* carCamera = nullptr;
  AICharacter* fighter = nullptr;
  // A reference that can be tested, since the fighter is the one object here set to be removed
  // after its death. Check it before using the fighter pointer.
  Ref<GameObject> fighterObject;
  vehicle::VehicleController* car = nullptr;
  minimap::MiniMapController* map = nullptr;
  Text* status = nullptr;
  Vector3 carStart;
  int playerDeaths = 0, aiDeaths = 0;
  // Counts calls of play(), so the first scripted frame is number 1.
  long frame = 0;
};

// Systems are added before the objects that depend on them, and the navigation mesh is baked at
// the very end. Within an object, the collider and health come before the controller that works
// with them.
void build(World& w, Demo& d) {
  w.addSystem<PhysicsWorld>();
  auto& nav = w.addSystem<NavigationSystem>();
  w.addSystem<AnimationSystem>();
  w.addSystem<UiSystem>();

  GameObject& sun = w.createObject("Sun");
  sun.transform().setEulerAngles({50, -35, 0});
  auto& light = sun.addComponent<Light>();
  light.lightType = LightType::Directional;
  light.color = {1, 0.96f, 0.88f, 1};
  light.intensity = 1.0f;

  block(w, "Floor", {0, -0.5f, 0}, {120, 1, 120}, paint({0.45f, 0.5f, 0.42f, 1}, 0.05f), true);
  const AssetRef<Material> concrete = paint({0.62f, 0.6f, 0.56f, 1}, 0.1f);
  // Each obstacle's centre is half its height above the floor's top at y = 0, so a wall 3 m high
  // is centred at 1.5 and the smaller crate at 0.75.
  block(w, "Wall North", {0, 1.5f, 22}, {24, 3, 1}, concrete, false);
  block(w, "Wall West", {-12, 1.5f, 10}, {1, 3, 20}, concrete, false);
  block(w, "Crate A", {6, 0.75f, 9}, {1.5f, 1.5f, 1.5f}, paint({0.55f, 0.4f, 0.25f, 1}), false);
  block(w, "Crate B", {-5, 1, 5}, {2, 2, 2}, paint({0.55f, 0.4f, 0.25f, 1}), false);

  GameObject& player = w.createObject("Player");
  player.setTag("Player");
  player.addComponent<CharacterController>().center = {0, 1, 0};
  player.addComponent<Health>();
  d.player = &player.addComponent<ThirdPersonController>();
  body(w, player, {0.15f, 0.4f, 0.95f, 1});

  GameObject& fighter = w.createObject("Fighter");
  fighter.setTag("Enemy");
  // About 14.1 m from the player's starting point and turned to face it, which is inside the sight
  // range of 18 set below, so the chase can begin from here.
  fighter.transform().setPosition({2, 0, 14});
  fighter.transform().setEulerAngles({0, 180, 0});
  fighter.addComponent<CapsuleCollider>().center = {0, 1, 0};
  fighter.addComponent<Health>();
  fighter.addComponent<NavMeshAgent>().speed = 3.0f;
  d.fighter = &fighter.addComponent<AICharacter>();
  d.fighter->role = AICharacter::Role::Fighter;
  d.fighter->sightRange = 18;
  d.fighter->attackDamage = 8;
  // Far longer than the scripted fight, so the body is still lying there for the third screenshot
  // and for the final report.
  d.fighter->removeDelay = 20;
  d.fighterObject = &fighter;
  body(w, fighter, {0.9f, 0.2f, 0.15f, 1});

  // The car, driving circles off to the east.
  GameObject& car = w.createObject("Car");
  car.transform().setPosition({24, 1, -6});
  auto& chassis = car.addComponent<BoxCollider>();
  chassis.size = {1.8f, 0.6f, 4.2f};
  chassis.center = {0, 0.2f, 0};
  car.addComponent<Rigidbody>().mass = 1000;
  d.car = &car.addComponent<vehicle::VehicleController>();
  d.car->maxSpeed = 9;  // (m/s) its circle is tight
  shape(w, "Car Body", PrimitiveType::Cube, {0, 0.2f, 0}, {1.8f, 0.6f, 4.2f}, paint({0.95f, 0.75f, 0.1f, 1}, 0.7f),
        &car.transform());
  shape(w, "Car Cabin", PrimitiveType::Cube, {0, 0.75f, -0.3f}, {1.5f, 0.55f, 2.0f}, paint({0.2f, 0.25f, 0.3f, 1}, 0.9f),
        &car.transform());
  const AssetRef<Material> tyre = paint({0.08f, 0.08f, 0.08f, 1});
  // One pivot for each wheel position, added in the same order, because the controller matches
  // models to wheels by index. The pivots are not children of the car, since the controller moves
  // them to each wheel's place in the world.
  for (size_t i = 0; i < d.car->wheelPositions.size(); ++i) {
    GameObject& pivot = w.createObject("Wheel " + std::to_string(i));
    GameObject& wheel = shape(w, "Tyre", PrimitiveType::Cylinder, {}, {0.8f, 0.14f, 0.8f}, tyre, &pivot.transform());
    // The cylinder stands upright by default and is laid on its side here. The turn is on the
    // child because the controller drives the pivot's own rotation.
    wheel.transform().setLocalEulerAngles({0, 0, 90});
    d.car->wheelModels.push_back(&pivot.transform());
  }
  car.addComponent<minimap::MiniMapMarker>().color = minimap::MiniMapMarker::MarkerColor::Yellow;
  // Recorded before the first step, so the distance reported at the end also contains the small
  // drop onto the springs.
  d.carStart = car.transform().position();

  GameObject& goal = w.createObject("Goal");
  goal.transform().setPosition({-6, 0, 18});
  goal.addComponent<minimap::MiniMapMarker>().color = minimap::MiniMapMarker::MarkerColor::Green;
  shape(w, "Goal Pillar", PrimitiveType::Cylinder, {0, 1, 0}, {0.6f, 1, 0.6f}, paint({0.2f, 0.85f, 0.3f, 1}),
        &goal.transform());

  GameObject& cam = w.createObject("Main Camera");
  cam.setTag("MainCamera");
  d.mainCamera = &cam.addComponent<Camera>();
  d.rig = &cam.addComponent<ThirdPersonCamera>();
  d.rig->target = &player.transform();
  d.rig->setAngles(-18, 16);
  // The player needs the camera both as a transform and as a rig, so the links are made once both
  // objects exist.
  d.player->cameraTransform = &cam.transform();
  d.player->cameraRig = d.rig;

  GameObject& carCam = w.createObject("Car Camera");
  d.carCamera = &carCam.addComponent<Camera>();
  // Off until the script cuts to the car, so the two full-window cameras are not both drawing.
  d.carCamera->setEnabled(false);
  carCam.addComponent<vehicle::VehicleFollowCamera>().target = &car.transform();

  GameObject& mapObject = w.createObject("MiniMap");
  mapObject.setTag("MiniMap");
  auto& mapCamera = mapObject.addComponent<Camera>();
  mapCamera.clearFlags = CameraClearFlags::SolidColor;
  mapCamera.backgroundColor = {0.1f, 0.12f, 0.1f, 1};
  mapCamera.depth = 10;
  d.map = &mapObject.addComponent<minimap::MiniMapController>();
  d.map->radius = 22;

  GameObject& canvas = w.createObject("Canvas");
  canvas.setTag("Canvas");
  canvas.addComponent<RectTransform>();
  canvas.addComponent<Canvas>();
  // The panel is pinned 16 units in from the top-right corner, and the status line hangs from the
  // top-left one.
  element(w, "Map", canvas, {1, 1}, {-16, -16}, {300, 220}).gameObject().addComponent<minimap::MiniMapView>();
  d.status = &element(w, "Status", canvas, {0, 1}, {16, -12}, {700, 40}).gameObject().addComponent<Text>();
  d.status->fontSize = 26;
  d.status->color = Color::white();

  // Comes last because the floor, walls and crates must already have their surfaces and colliders
  // when the mesh is made.
  nav.bake(w);
}

// The notifications are shared rather than owned by the world, and the handlers keep a reference
// to the demo. It has to outlive them, and a second call would count each death twice.
void countDeaths(Demo& d) {
  character::CharacterNotifications::onPlayerDeath.add([&d] { ++d.playerDeaths; });
  character::CharacterNotifications::onAIDeath.add([&d] { ++d.aiDeaths; });
}

// The script, one call per frame before the world steps (60 frames a second).
void play(World& w, Demo& d) {
  // Incremented before use, so the exact frame tests below each match once in a run.
  const long f = ++d.frame;
  Input& in = w.input();
  // The order of the tests matters: the object reference is checked before the fighter is asked
  // anything, so a removed fighter counts as not up.
  const bool fighterUp = d.fighter && d.fighterObject && !d.fighter->isDead();
  // The player walks during frames 1 to 39 and stands still after that.
  in.setAxis("Vertical", f < 40 ? 1.0f : 0.0f);  // walk up, then stand and fight
  in.setAxis("Horizontal", 0);
  // Aiming lasts from frame 90 to 149, one second, so that the second screenshot at frame 130
  // falls inside it.
  d.player->setAiming(f >= 90 && f < 150);
  // Strike about twice a second once the fighter is close.
  const bool close = fighterUp && Vector3::distance(d.fighter->transform().position(), d.player->transform().position()) < 2.2f;
  // The button is down for a single frame out of 30 and up in between, so each strike is a fresh
  // press. The earliest possible one is at frame 150, right after aiming ends.
  in.setButton("Fire2", f >= 150 && close && f % 30 == 0);
  // A steady throttle and a steady lean to one side are what keep the car going round in circles.
  d.car->setThrottle(0.55f);
  d.car->setSteer(0.45f);
  if (f == 300) d.rig->setAngles(75, 32);  // swing round to see the fighter lying
  // Comes after the third screenshot at frame 360 and leaves 120 frames for the chase camera to
  // settle before the last one at 520.
  if (f == 400) {
    // Into the car, as the game's vehicle form does: its camera, and the map follows it.
    d.mainCamera->setEnabled(false);
    d.carCamera->setEnabled(true);
    d.map->setTarget(&d.car->transform());
  }
  const Health& h = *d.player->getComponent<Health>();
  std::string s = "Player " + std::to_string(static_cast<int>(h.health)) + " hp";
  // The fighter's part is left out once its object has been removed. Until then a dead fighter
  // shows as "down" instead of a number.
  if (d.fighterObject) {
    const Health& fh = *d.fighterObject->getComponent<Health>();
    s += "   Fighter " + (fh.isDead() ? std::string("down") : std::to_string(static_cast<int>(fh.health)) + " hp");
  }
  // Metres per second times 3.6 gives km/h, and the cast cuts off the fraction: 5.2 m/s is 18.72
  // and shows as 18.
  s += "   Car " + std::to_string(static_cast<int>(d.car->forwardSpeed() * 3.6f)) + " km/h";
  d.status->text = s;
}

// Reads the same pointers as the script and changes nothing, so it can run after either mode once
// the last frame is done.
void report(const Demo& d) {
  const Health& h = *d.player->getComponent<Health>();
  std::printf("kit_demo: player %.0f hp, %d player death(s); fighter %s, %d AI death(s); car %.1f m from its start, %.1f m/s\n",
              h.health, d.playerDeaths, d.fighter && d.fighter->isDead() ? "dead" : "standing", d.aiDeaths,
              Vector3::distance(d.car->transform().position(), d.carStart), d.car->forwardSpeed());
}

}  // namespace
}  // namespace quench

int main(int argc, char** argv) {
  using namespace quench;
  WindowOptions options;
  options.title = "Quench kit demo";
  options.dataDir = std::filesystem::temp_directory_path() / "quench-kit-demo";
  std::filesystem::path out = ".";
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    // The window options get the first look at each argument. Taken moves on to the next argument,
    // while the break for NotMine leaves only the switch, so the demo's own flags are tried below.
    switch (options.parseFlag(argc, argv, i, error)) {
      case WindowOptions::Parse::Taken: continue;
      case WindowOptions::Parse::Error: std::fprintf(stderr, "kit_demo: %s\n", error.c_str()); return 2;
      case WindowOptions::Parse::NotMine: break;
    }
    const std::string_view arg = argv[i];
    // Needs a value after it. Given as the last argument, --out falls through to the unknown flag
    // message and the program exits with 2.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
      continue;
    }
    if (arg == "--headless") {
      headless = true;
      continue;
    }
    std::fprintf(stderr, "kit_demo: unknown flag '%s'; use --out DIR, --headless, %s\n", argv[i], WindowOptions::usage());
    return 2;
  }

  // One world and one script state serve both modes. Everything is built and the death counters
  // attached before the first frame is played.
  World world;
  Demo demo;
  build(world, demo);
  countDeaths(demo);
  // (frame the stage ends on, screenshot name)
  const std::vector<std::pair<long, std::string>> stages = {
      {60, "kit-demo-1-approach.png"}, {130, "kit-demo-2-aiming.png"},
      {360, "kit-demo-3-fighter-down.png"}, {520, "kit-demo-4-car.png"}};

  if (headless) {
    // Runs all 520 frames at a fixed 1/60 s without opening a window. The script sets its input
    // before each step, so the step sees it.
    for (long f = 0; f < stages.back().first; ++f) {
      play(world, demo);
      world.step(1.0f / 60.0f);
    }
    report(demo);
    return 0;
  }
  // Taking an error code keeps a failure to create the folder from throwing.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  long done = 0;
  for (const auto& [last, name] : stages) {
    WindowOptions stage = options;
    // The stage list holds running totals, while a run wants its own length: 60, 70, 230 and 160
    // frames, 520 in all.
    stage.frames = last - done;
    stage.screenshotFile = (out / name).string();
    // Each run continues with the same world and frame count, so the stages join into one
    // performance. A non-zero result ends the program with that code, before any later stage or
    // the report.
    if (const int rc = WindowedRunner::run(world, stage, [&] { play(world, demo); }); rc != 0) return rc;
    done = last;
  }
  report(demo);
  return 0;
}
