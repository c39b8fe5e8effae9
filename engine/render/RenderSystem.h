#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/ImGuiPainter.h"
#include "engine/render/LiveEditor.h"
#include "engine/render/RenderStats.h"

namespace quench {

class Camera;
class Transform;
class World;
class RenderSettings;
class ParticleSystem;


// Draws the world with OpenGL 3.3: every enabled camera in depth order (sky or clear, mesh
// renderers batched by material and mesh, particles, 3D texts), then the 2D pass that the UI,
// the GUI pass and the inspector painted through Dear ImGui. Windowed runs only; a headless
// run has no RenderSystem.
//
// Per frame, on the thread that owns the GL context:
//   beginFrame(size, dt)  ->  world.step(dt) (calls render())  ->  endFrame(world)  ->  swap
class RenderSystem final : public Subsystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // Needs a current OpenGL 3.3 core context. False (error lines say why) if a program fails.
  bool init();
  // Frees every GL object; call while the context is still current. Afterwards the system
  // draws nothing.
  void shutdown();
  bool ready() const { return ready_; }

  void beginFrame(Vector2 drawablePx, float dt);
  void render(World& world) override;
  void endFrame(World& world);

  // The painter of the 2D pass, valid between beginFrame and endFrame.
  Painter& painter() { return painter_; }
  LiveEditor& inspector() { return inspector_; }
  const RenderStats& stats() const { return stats_; }
  Vector2 drawableSize() const { return drawable_; }

  // The object's pose in the world as a matrix (parents' poses included).
  static Matrix4 localToWorld(const Transform& t);
  // The material drawn where a renderer names none: white, lit.
  static const Material& defaultMaterial();

 private:
  struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
  };
  void drawCamera(World& world, Camera& camera, const RenderSettings& settings);
  void drawSky(const Matrix4& viewProjection, const RenderSettings& settings);
  void setFrameUniforms(GlProgram& p, const Matrix4& vp, const Matrix4& view, const RenderSettings& s);
  void setLights(GlProgram& p, World& world, Vector3 cameraPos, const RenderSettings& s);
  void drawBatches(World& world, const Matrix4& vp, const Matrix4& view, Vector3 cameraPos, const RenderSettings& s);
  void drawParticles(World& world, const Matrix4& vp, const Matrix4& view, const Camera& camera,
                     const RenderSettings& s);
  void drawTextMeshes(World& world, const Matrix4& vp, const Matrix4& view, Quaternion cameraRotation,
                      const RenderSettings& s);
  void drawSprites(GlProgram& program, const std::vector<SpriteVertex>& vertices, uint32_t texture);
  GlProgram& programFor(const Material& m);

  bool ready_ = false;
  Vector2 drawable_{1280, 720};
  GlProgram lit_, unlit_, burst_, particle_, text_, sky_;
  uint32_t instanceBuffer_ = 0;
  uint32_t spriteVao_ = 0, spriteVbo_ = 0, skyVao_ = 0;
  GlTextureCache textures_;
  GlMeshCache meshes_;
  DrawBatcher batcher_;
  ImGuiLayer imgui_;
  ImGuiPainter painter_;
  LiveEditor inspector_;
  RenderStats stats_;
  RenderStats building_;
  std::vector<SpriteVertex> sprites_;
  std::vector<const ParticleSystem*> particleSystems_;
};

}  // namespace quench
