// A scene built in code that shows what the renderer draws: lit primitives under a sky with
// fog, a field of batched cubes, fire particles, a 3D label and a UI panel with a text and a
// part-filled bar. Runs like the game's windowed mode:
//   xvfb-run -a -s "-screen 0 1280x720x24" render_demo --screenshot demo.png --frames 90
//   render_demo --benchmark 600
//   render_demo --inspector        (opens the F1 inspector on the red cube)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/WindowedRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace quench {

// Turns its object about y, and fills the bar it is given as time goes by.
class DemoSpinner : public Behaviour {
 public:
  // At 40 a full turn takes 9 seconds.
  float degreesPerSecond = 40;
  // Both refs stay empty until the end of buildScene, and update() skips whichever one doesn't
  // resolve, so a spinner without a UI just turns.
  Ref<Image> bar;
  Ref<Text> label;
  void update() override {
    // Scaling by deltaTime keeps the turning speed the same at any frame rate.
    transform().rotate({0, degreesPerSecond * world().time().deltaTime, 0});
    // Starts at 0.35 and grows by 0.2 per second of world time: 0.65 after 1.5 s, and 1 after 3.25
    // s. It isn't capped here, so later values exceed 1.
    const float fill = 0.35f + 0.3f * static_cast<float>(world().time().time) / 1.5f;
    if (Image* b = bar.get()) b->setFillAmount(fill);
    // The cap holds the label at 100% once fill passes 1, and the cast drops the fraction, so
    // 0.999 reads 99%.
    if (Text* t = label.get()) t->text = "Fire out: " + std::to_string(static_cast<int>(std::min(fill, 1.0f) * 100)) + "%";
  }
};

namespace {

// Each call allocates a new Material. Objects share one when the same AssetRef is handed to
// several shape() calls, as the crates do.
AssetRef<Material> material(Color c, std::string shader = "lit", float gloss = 0.2f) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->shader = std::move(shader);
  m->floats["_Glossiness"] = gloss;
  return m;
}

// Creates a root object with a mesh renderer and returns it, so the caller can turn it or add
// components.
GameObject& shape(World& w, const char* name, PrimitiveType type, Vector3 pos, Vector3 scale, AssetRef<Material> m) {
  GameObject& go = w.createObject(name);
  go.transform().setPosition(pos);
  go.transform().setLocalScale(scale);
  auto& r = go.addComponent<MeshRenderer>();
  r.mesh = type;
  r.material = std::move(m);
  return go;
}

// Both anchors get the same point, so the element keeps a fixed size and doesn't stretch with its
// parent. The anchor is a fraction of the parent's rectangle, with y pointing up: {0, 1} is the
// top-left corner, {0, 0} the bottom-left.
RectTransform& element(World& w, const char* name, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       Vector2 pivot) {
  GameObject& go = w.createObject(name, &parent.transform());
  auto& rt = go.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  rt.pivot = pivot;
  return rt;
}

// The spinner is added to the cube before the UI exists, so its refs are filled in at the very
// end.
void buildScene(World& w) {
  w.addSystem<ParticleSimulation>();
  w.addSystem<UiSystem>();

  GameObject& env = w.createObject("Environment");
  auto& rs = env.addComponent<RenderSettings>();
  rs.fog = true;
  // Linear fog grows evenly between the two distances: none at 15, half at 42.5, full at 70.
  rs.fogMode = FogMode::Linear;
  rs.fogStartDistance = 15;
  rs.fogEndDistance = 70;
  rs.fogColor = {0.72f, 0.78f, 0.86f, 1};
  // Matching the horizon to the fog lets distant ground fade into the sky without a visible edge.
  // Set fogColor first, since its value is copied here.
  rs.horizonColor = rs.fogColor;

  GameObject& cam = w.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 4.5f, -11});
  // Must follow setPosition, because the direction is worked out from where the camera stands.
  cam.transform().lookAt({0, 1, 2});
  cam.addComponent<Camera>().fieldOfView = 55;

  GameObject& sun = w.createObject("Sun");
  sun.transform().setEulerAngles({45, -35, 0});
  auto& sunLight = sun.addComponent<Light>();
  sunLight.lightType = LightType::Directional;
  sunLight.color = {1, 0.95f, 0.85f, 1};
  sunLight.intensity = 0.9f;

  GameObject& glow = w.createObject("Fire Light");
  // Directly above the fire, at the same x and z. With a range of 6 it reaches the cylinder, about
  // 2.8 away, while the red cube's centre, about 6.2 away, is just outside.
  glow.transform().setPosition({3.2f, 1.2f, -0.5f});
  auto& glowLight = glow.addComponent<Light>();
  glowLight.color = {1, 0.5f, 0.15f, 1};
  glowLight.intensity = 2.0f;
  glowLight.range = 6;

  shape(w, "Ground", PrimitiveType::Plane, {0, 0, 8}, {4, 1, 4}, material({0.42f, 0.5f, 0.38f, 1}, "lit", 0.05f));
  // A height of 0.75 is half the cube's size, so it rests on the ground; the crates do the same
  // with 0.4 and 0.8.
  GameObject& cube = shape(w, "Red Cube", PrimitiveType::Cube, {-3, 0.75f, 0}, {1.5f, 1.5f, 1.5f},
                           material({0.85f, 0.12f, 0.1f, 1}, "lit", 0.5f));
  cube.addComponent<DemoSpinner>();
  shape(w, "Blue Sphere", PrimitiveType::Sphere, {-0.6f, 0.8f, 0.6f}, {1.6f, 1.6f, 1.6f},
        material({0.15f, 0.35f, 0.9f, 1}, "lit", 0.8f));
  shape(w, "Yellow Cylinder", PrimitiveType::Cylinder, {1.3f, 1, 1.5f}, {1, 1, 1}, material({0.95f, 0.8f, 0.15f, 1}));
  shape(w, "Green Capsule", PrimitiveType::Capsule, {5.5f, 1, 2.5f}, {1, 1, 1}, material({0.2f, 0.75f, 0.3f, 1}));
  // Stands nearer the camera than the other shapes, so its 0.35 alpha has something to show
  // through.
  shape(w, "Glass", PrimitiveType::Cube, {0.6f, 0.6f, -2.2f}, {1.2f, 1.2f, 0.2f},
        material({0.6f, 0.9f, 1, 0.35f}, "transparent", 0.9f));

  // A field of cubes sharing one material and one mesh: one draw call for all of them.
  AssetRef<Material> crate = material({0.55f, 0.42f, 0.3f, 1}, "lit", 0.1f);
  // 120 crates: x runs from -11 to 11 in steps of 2, z from 8 to 30.5 in steps of 2.5.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 10; ++j) {
      GameObject& c = shape(w, "Crate", PrimitiveType::Cube, {-11.0f + 2.0f * i, 0.4f, 8.0f + 2.5f * j},
                            {0.8f, 0.8f, 0.8f}, crate);
      // Varies the angle from 0 to 340 degrees, so the batch has to carry a separate rotation per
      // crate.
      c.transform().setEulerAngles({0, 17.0f * (i + j), 0});
    }

  GameObject& label = w.createObject("Label");
  // Floats above the red cube but isn't its child, so it doesn't turn with it.
  label.transform().setPosition({-3, 2.3f, 0});
  auto& tm = label.addComponent<TextMesh>();
  tm.text = "ROBOT 100";
  tm.characterSize = 0.45f;
  tm.color = {1, 1, 0.6f, 1};

  GameObject& fire = w.createObject("Fire");
  fire.transform().setPosition({3.2f, 0.1f, -0.5f});
  fire.transform().setEulerAngles({-90, 0, 0});  // emit up
  auto& ps = fire.addComponent<ParticleSystem>();
  // At 90 per second and a 1.2 s lifetime, about 108 particles are alive once the fire is steady;
  // the smoke settles near 50.
  ps.emissionRate = 90;
  ps.startLifetime = 1.2f;
  ps.startSpeed = 2.2f;
  ps.spreadAngle = 14;
  ps.startSize = 0.55f;
  ps.sizeEnd = 0.3f;
  ps.colorStart = {1, 0.6f, 0.15f, 0.45f};
  // Zero alpha at the end makes particles fade out instead of vanishing abruptly.
  ps.colorEnd = {0.9f, 0.15f, 0.05f, 0};
  fire.addComponent<ParticleRenderer>().additive = true;

  GameObject& smoke = w.createObject("Smoke");
  smoke.transform().setPosition({3.2f, 1.6f, -0.5f});
  smoke.transform().setEulerAngles({-90, 0, 0});
  auto& sp = smoke.addComponent<ParticleSystem>();
  sp.emissionRate = 20;
  sp.startLifetime = 2.5f;
  sp.startSpeed = 1.0f;
  sp.spreadAngle = 20;
  sp.startSize = 0.8f;
  sp.sizeEnd = 2.2f;
  sp.colorStart = {0.25f, 0.25f, 0.25f, 0.6f};
  sp.colorEnd = {0.5f, 0.5f, 0.5f, 0};

  // The UI: a panel in the top-left corner with a text and a part-filled bar.
  GameObject& canvas = w.createObject("Canvas");
  canvas.addComponent<RectTransform>();
  canvas.addComponent<Canvas>();
  // Anchor and pivot are both the top-left corner, so {20, -20} leaves a margin of 20 from the
  // left and top edges.
  GameObject& panel = element(w, "Panel", canvas, {0, 1}, {20, -20}, {380, 120}, {0, 1}).gameObject();
  panel.addComponent<Image>().color = {0.05f, 0.07f, 0.1f, 0.75f};
  auto& text = element(w, "Title", panel, {0, 1}, {16, -12}, {350, 40}, {0, 1}).gameObject().addComponent<Text>();
  // Matches the fill at time zero, as does the bar's 0.35 below.
  text.text = "Fire out: 35%";
  text.fontSize = 28;
  text.color = Color::white();
  auto& back = element(w, "Bar Back", panel, {0, 0}, {16, 18}, {348, 34}, {0, 0}).gameObject().addComponent<Image>();
  back.color = {0.2f, 0.2f, 0.25f, 1};
  // Has the same rectangle as Bar Back, which shows wherever this one isn't filled.
  auto& bar = element(w, "Bar", panel, {0, 0}, {16, 18}, {348, 34}, {0, 0}).gameObject().addComponent<Image>();
  bar.color = {0.2f, 0.6f, 1, 1};
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.setFillAmount(0.35f);
  // Not null: the component was added to this cube above.
  auto* spinner = cube.getComponent<DemoSpinner>();
  spinner->bar = &bar;
  spinner->label = &text;
}

}  // namespace
}  // namespace quench

int main(int argc, char** argv) {
  using namespace quench;
  WindowOptions options;
  bool inspector = false;
  options.title = "Quench render demo";
  options.dataDir = std::filesystem::temp_directory_path() / "quench-render-demo";
  for (int i = 1; i < argc; ++i) {
    std::string error;
    // Shared window flags are tried first. The continue moves on to the next argument, while break
    // leaves just the switch and falls through to the demo's own flags.
    switch (options.parseFlag(argc, argv, i, error)) {
      case WindowOptions::Parse::Taken: continue;
      case WindowOptions::Parse::Error: std::fprintf(stderr, "render_demo: %s\n", error.c_str()); return 2;
      case WindowOptions::Parse::NotMine: break;
    }
    if (std::string_view(argv[i]) == "--inspector") {
      inspector = true;
      continue;
    }
    // Without a value after it, --frames falls through to the unknown-flag message and exit code
    // 2. Text that doesn't start with a number gives 0.
    if (std::string_view(argv[i]) == "--frames" && i + 1 < argc) {
      options.frames = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    std::fprintf(stderr, "render_demo: unknown flag '%s'; besides --frames N and --inspector it takes the\n%s", argv[i],
                 WindowOptions::usage());
    return 2;
  }
  World world;
  buildScene(world);
  if (inspector) {
    // Added here so the inspector can be opened before the first frame; the runner uses it.
    auto& renderer = world.addSystem<RenderSystem>();
    renderer.inspector().setVisible(true);
    // Looks the cube up by name, so this string must match the one in buildScene.
    renderer.inspector().select(world.find("Red Cube"));
  }
  return WindowedRunner::run(world, options);
}
