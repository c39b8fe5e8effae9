/*
 * Turns a world into OpenGL draw calls, one camera after another, and closes the frame with the 2D
 * pass. For each camera the background comes first, then meshes that write depth, then particles
 * and texts that only test against it. Mesh instances go through one streamed buffer, and
 * particles and texts share another one as plain triangles. GL state carries over from step to
 * step, so each pass puts the depth mask and blending back for the next. Counters gather in
 * building_ and reach stats_ only in endFrame(). Without a successful init() the frame calls draw
 * nothing.
 */
#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include <algorithm>
#include <cfloat>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

namespace quench {
namespace {

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* spriteAttribOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The longest of the three axis columns, which hold rotation and scale together. Squared lengths
// are compared and one root is taken at the end: a scale of (1, 2, 3) gives 1, 4, 9 and so 3. A
// bounding sphere grown by this factor still encloses the mesh under uneven scale.
float maxAxisScale(const Matrix4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) {
    Vector4 col = m.column(c);
    s = std::max(s, col.x * col.x + col.y * col.y + col.z * col.z);
  }
  return std::sqrt(s);
}

}  // namespace

// painter_ is constructed from imgui_ and textures_, so both must stay declared before it in the
// class.
RenderSystem::RenderSystem() : painter_(imgui_, textures_) {}

RenderSystem::~RenderSystem() {
  // Without a context nothing may be freed through GL; a run ends with shutdown() first.
  if (ready_) Log::error("renderer: destroyed without shutdown(); GL objects of this run are left to the driver");
}

// Created at first use and never destroyed, so no destructor runs for it at exit. Each call gives
// the same object, which lets renderers without a material share one address.
const Material& RenderSystem::defaultMaterial() {
  static const Material* m = new Material();
  return *m;
}

// Each build stands left of `&& ok`, so it runs even after an earlier failure and one start
// reports every broken program. On failure ready_ stays false, and render() and shutdown() then
// return at once.
bool RenderSystem::init() {
  bool ok = lit_.build("lit", BuiltinShaders::meshVertex(), BuiltinShaders::litFragment());
  ok = unlit_.build("unlit", BuiltinShaders::meshVertex(), BuiltinShaders::unlitFragment()) && ok;
  ok = burst_.build("burst", BuiltinShaders::burstVertex(), BuiltinShaders::burstFragment()) && ok;
  ok = particle_.build("particle", BuiltinShaders::spriteVertex(), BuiltinShaders::particleFragment()) && ok;
  ok = text_.build("text", BuiltinShaders::spriteVertex(), BuiltinShaders::textFragment()) && ok;
  ok = sky_.build("sky", BuiltinShaders::skyVertex(), BuiltinShaders::skyFragment()) && ok;
  ok = imgui_.init() && ok;
  if (!ok) {
    Log::error("renderer: cannot start: a shader program failed (see the lines above); the driver may lack OpenGL 3.3");
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  // drawBatches() fills this buffer, and the mesh cache has to know it before it binds instances
  // for a mesh.
  meshes_.setInstanceBuffer(instanceBuffer_);

  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  // The vertex array records the attribute layout and the buffer bound at each
  // glVertexAttribPointer call. The offsets come from SpriteVertex, so a reordered struct stays
  // correct, but a new attribute needs its own entry here.
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, spriteAttribOffset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, spriteAttribOffset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, spriteAttribOffset(offsetof(SpriteVertex, color)));
  // The sky triangle has no vertex attributes, but a core profile context still demands a bound
  // vertex array for a draw.
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// Runs once per successful init(): ready_ guards a second call, and the zeroed names keep no trace
// of deleted objects.
void RenderSystem::shutdown() {
  if (!ready_) return;
  imgui_.shutdown();
  meshes_.release();
  textures_.release();
  for (GlProgram* p : {&lit_, &unlit_, &burst_, &particle_, &text_, &sky_}) p->release();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &spriteVbo_);
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteVertexArrays(1, &skyVao_);
  instanceBuffer_ = spriteVbo_ = spriteVao_ = skyVao_ = 0;
  ready_ = false;
}

// Walks up the parents and multiplies each one on the left, so a point passes through its own pose
// first and the root's last. A child at x = 3 under a parent at x = 10 with scale 2 ends at 2 * 3
// + 10 = 16. The full matrix product also keeps the shear that a rotated child gets under an
// unevenly scaled parent.
Matrix4 RenderSystem::localToWorld(const Transform& t) {
  Matrix4 m = Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = Matrix4::trs(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

// The counters are reset before the ready_ test, so a system that cannot draw publishes zeros in
// endFrame() instead of old numbers.
void RenderSystem::beginFrame(Vector2 drawablePx, float dt) {
  drawable_ = drawablePx;
  building_ = RenderStats{};
  if (!ready_) return;
  imgui_.newFrame(drawablePx, dt);
  painter_.beginFrame(drawablePx);
}

// Picks the program only; whether a batch blends is decided by its own flag in drawBatches().
GlProgram& RenderSystem::programFor(const Material& m) {
  if (m.shader == "unlit") return unlit_;
  if (m.shader == "burst") return burst_;
  return lit_;  // "lit", "transparent" and anything unknown
}

void RenderSystem::render(World& world) {
  if (!ready_) return;
  const RenderSettings& settings = RenderSettings::current(world);
  const int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
  glViewport(0, 0, w, h);
  // glClear obeys both the scissor box and the depth mask. Either one left over from earlier
  // drawing would keep part of the target from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Gathered once per frame and shared by all cameras. The pointers are used only during this
  // call, and the list is rebuilt on the next one.
  particleSystems_.clear();
  if (const ParticleSimulation* sim = world.findSystem<ParticleSimulation>())
    for (ParticleSystem* ps : sim->systems())
      if (ps->isActiveAndEnabled() && ps->particleCount() > 0) particleSystems_.push_back(ps);
  for (Camera* cam : Camera::allInDrawOrder(world)) drawCamera(world, *cam, settings);
  // The caches are told of the frame's end after the last camera, since each camera may still ask
  // them for textures and meshes.
  textures_.endFrame();
  meshes_.endFrame();
}

void RenderSystem::drawCamera(World& world, Camera& camera, const RenderSettings& settings) {
  const Rect r = camera.pixelRect(drawable_);
  const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  // A camera without a whole pixel of area is neither drawn nor counted.
  if (w <= 0 || h <= 0) return;
  ++building_.cameras;
  glViewport(x, y, w, h);
  // The viewport alone does not limit glClear. The scissor box does, so a camera that covers part
  // of the screen leaves its neighbours' pixels alone.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  const Matrix4 view = camera.worldToCameraMatrix();
  const Matrix4 vp = camera.viewProjection(drawable_);
  // Skybox clears only depth because the sky then paints the colour. Depth keeps the picture of
  // earlier cameras and draws on top of it, while Nothing also keeps their depth, so new geometry
  // can be hidden behind theirs.
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      drawSky(vp, settings);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                   camera.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  const Vector3 eye = camera.transform().position();
  // Meshes come first because the two passes after them test against the depth they leave behind.
  drawBatches(world, vp, view, eye, settings);
  drawParticles(world, vp, view, camera, settings);
  drawTextMeshes(world, vp, view, camera.transform().rotation(), settings);
  glDisable(GL_SCISSOR_TEST);
}

// Paints the background with a single triangle whose three vertices carry no data. Depth is
// neither tested nor written, so whatever is drawn later covers the sky.
void RenderSystem::drawSky(const Matrix4& vp, const RenderSettings& s) {
  if (!sky_.valid()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  sky_.use();
  glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, vp.inverse().m.data());
  glUniform3f(sky_.uniform("uSky"), s.skyColor.r, s.skyColor.g, s.skyColor.b);
  glUniform3f(sky_.uniform("uHorizon"), s.horizonColor.r, s.horizonColor.g, s.horizonColor.b);
  glUniform3f(sky_.uniform("uGround"), s.groundColor.r, s.groundColor.g, s.groundColor.b);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++building_.drawCalls;
  // drawBatches() does not set the depth mask before its opaque batches, so it has to be on again
  // here.
  glDepthMask(GL_TRUE);
}

// Uniform values belong to a program, not to the context, so each program needs this call once per
// camera. It also makes the program current, which the glUniform calls here and in setLights()
// rely on.
void RenderSystem::setFrameUniforms(GlProgram& p, const Matrix4& vp, const Matrix4& view, const RenderSettings& s) {
  p.use();
  glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, vp.m.data());
  glUniformMatrix4fv(p.uniform("uView"), 1, GL_FALSE, view.m.data());
  // Fog travels as a number: 0 off, 1 linear, 2 exponential, 3 exponential squared. The other
  // three values are sent in every mode.
  float mode = 0;
  if (s.fog) mode = s.fogMode == FogMode::Linear ? 1.0f : (s.fogMode == FogMode::Exponential ? 2.0f : 3.0f);
  glUniform4f(p.uniform("uFog"), mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
  glUniform3f(p.uniform("uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
  // Sampler 0 matches the GL_TEXTURE0 unit that the drawing methods bind their textures to.
  glUniform1i(p.uniform("uMainTex"), 0);
}

// Packs the world's lights into three arrays of four floats per light and uploads them to the
// current program, so setFrameUniforms() must have run for `p` first.
void RenderSystem::setLights(GlProgram& p, World& world, Vector3 eye, const RenderSettings& s) {
  struct Packed {
    float pos[4], dir[4], color[4];
    float priority;
  };
  std::vector<Packed> lights;
  for (Light* l : ActiveList<Light>::all()) {
    if (&l->world() != &world) continue;
    const Transform& t = l->transform();
    Vector3 pos = t.position(), fwd = t.forward();
    Packed pk{};
    // The fourth components carry extra data: the light type in pos (0 directional, 1 point, 2
    // spot), the cosine of half the cone angle in dir, and the range in color. A 60 degree spot
    // gives cos 30 = 0.866; the clamp keeps the half angle below 90 degrees, so the cosine stays
    // positive.
    const float type = l->lightType == LightType::Directional ? 0.0f : (l->lightType == LightType::Point ? 1.0f : 2.0f);
    pk.pos[0] = pos.x, pk.pos[1] = pos.y, pk.pos[2] = pos.z, pk.pos[3] = type;
    pk.dir[0] = fwd.x, pk.dir[1] = fwd.y, pk.dir[2] = fwd.z;
    pk.dir[3] = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
    pk.color[0] = l->color.r * l->intensity, pk.color[1] = l->color.g * l->intensity;
    pk.color[2] = l->color.b * l->intensity, pk.color[3] = l->range;
    if (type != 0 && l->range <= 0) continue;  // put out
    // Directional lights first, then the nearest local lights.
    pk.priority = type == 0 ? -1.0f : Vector3::distance(pos, eye) - l->range;
    lights.push_back(pk);
  }
  std::sort(lights.begin(), lights.end(), [](const Packed& a, const Packed& b) { return a.priority < b.priority; });
  // Lights past kMaxLights in the sorted order are left out, and the arrays below have room for
  // exactly that many.
  const int n = std::min<int>(static_cast<int>(lights.size()), BuiltinShaders::kMaxLights);
  float pos[4 * BuiltinShaders::kMaxLights] = {}, dir[4 * BuiltinShaders::kMaxLights] = {},
        col[4 * BuiltinShaders::kMaxLights] = {};
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) {
      pos[i * 4 + k] = lights[static_cast<size_t>(i)].pos[k];
      dir[i * 4 + k] = lights[static_cast<size_t>(i)].dir[k];
      col[i * 4 + k] = lights[static_cast<size_t>(i)].color[k];
    }
  // The count is sent even when it is 0, or the program would go on using the count of an earlier
  // upload.
  glUniform1i(p.uniform("uLightCount"), n);
  if (n > 0) {
    glUniform4fv(p.uniform("uLightPos"), n, pos);
    glUniform4fv(p.uniform("uLightDir"), n, dir);
    glUniform4fv(p.uniform("uLightColor"), n, col);
  }
  glUniform3f(p.uniform("uAmbient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
  glUniform3f(p.uniform("uCameraPos"), eye.x, eye.y, eye.z);
}

// Works in three steps: cull and collect the renderers, let the batcher group them, then upload
// all instances at once and draw batch by batch. This runs anew for each camera, as both the
// visible set and the depths depend on the view.
void RenderSystem::drawBatches(World& world, const Matrix4& vp, const Matrix4& view, Vector3 eye,
                               const RenderSettings& s) {
  batcher_.clear();
  const Frustum frustum(vp);
  for (MeshRenderer* mr : ActiveList<MeshRenderer>::all()) {
    if (&mr->world() != &world) continue;
    const Mesh* mesh = mr->resolvedMesh();
    if (!mesh) continue;
    DrawItem item;
    item.mesh = mesh;
    item.material = mr->material ? mr->material.get() : &defaultMaterial();
    item.model = localToWorld(mr->transform());
    item.tint = mr->color;
    const Vector3 center = item.model.multiplyPoint3x4(mesh->boundsCenter);
    // The radius is in mesh units, so it is scaled by the largest axis: radius 1 under scale (1,
    // 3, 1) is tested as 3. This may keep a mesh that is just out of view, but does not drop a
    // visible one for its uneven scale.
    if (!frustum.intersectsSphere(center, mesh->boundsRadius * maxAxisScale(item.model))) {
      ++building_.culled;
      continue;
    }
    item.viewDepth = view.multiplyPoint3x4(center).z;
    batcher_.add(item);
  }
  batcher_.build();
  if (batcher_.batches().empty()) return;

  const auto& inst = batcher_.instances();
  // One upload serves all batches; each then reads its own stretch of `count` instances from
  // `first`. glBufferData replaces the whole store, so draws still pending on the old contents are
  // not disturbed.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(DrawInstance)), inst.data(),
               GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glActiveTexture(GL_TEXTURE0);
  // Starts as null so that the first batch always sets up its program. Frame uniforms and lights
  // are then sent only when the program changes.
  GlProgram* current = nullptr;
  bool blending = false;
  glDisable(GL_BLEND);
  for (const DrawBatch& b : batcher_.batches()) {
    GlProgram& p = programFor(*b.material);
    if (!p.valid()) continue;
    if (&p != current) {
      setFrameUniforms(p, vp, view, s);
      setLights(p, world, eye, s);
      current = &p;
    }
    // `blending` mirrors the GL state and must start out matching the glDisable above. Transparent
    // batches still test depth but do not write it, so they cannot hide transparent surfaces drawn
    // after them.
    if (b.transparent != blending) {
      blending = b.transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    p.applyMaterial(*b.material);
    const Texture* tex = b.material->mainTexture.get();
    glUniform1i(p.uniform("uHasTex"), tex ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, textures_.get(tex));
    const GpuMesh* gpu = meshes_.get(*b.mesh);
    if (!gpu) continue;
    // OpenGL 3.3 has no instanced draw with a base instance, so the start of the batch goes into
    // the instance binding instead of the draw call.
    meshes_.bindInstances(*gpu, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++building_.drawCalls;
    ++building_.meshBatches;
    building_.meshInstances += static_cast<uint32_t>(b.count);
  }
  glBindVertexArray(0);
  // The last batch may have been transparent, and a depth mask left off would also stop the next
  // camera's depth clear.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Uploads a triangle list and draws it in one call. The caller must have made `program` current,
// set its uniforms and chosen the blending, because none of that happens here.
void RenderSystem::drawSprites(GlProgram& program, const std::vector<SpriteVertex>& vertices, uint32_t texture) {
  if (vertices.empty() || !program.valid()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++building_.drawCalls;
  glBindVertexArray(0);
}

// Builds camera-facing quads on the CPU. Systems are sorted by depth, neighbours with the same
// look are joined, and each joined group becomes one draw.
void RenderSystem::drawParticles(World&, const Matrix4& vp, const Matrix4& view, const Camera& camera,
                                 const RenderSettings& s) {
  if (particleSystems_.empty()) return;
  const Vector3 eye = camera.transform().position();
  const Vector3 right = camera.transform().right(), up = camera.transform().up();
  struct Run {
    const ParticleSystem* system;
    const Material* material;
    bool additive;
    float depth;
  };
  std::vector<Run> runs;
  for (const ParticleSystem* ps : particleSystems_) {
    const ParticleRenderer* pr = ps->getComponent<ParticleRenderer>();
    // A system without a ParticleRenderer is still drawn, with the default material and normal
    // blending; only a renderer that is present and inactive hides it.
    if (pr && !pr->isActiveAndEnabled()) continue;
    const Material* m = pr && pr->material ? pr->material.get() : nullptr;
    runs.push_back({ps, m, pr && pr->additive, view.multiplyPoint3x4(ps->transform().position()).z});
  }
  // Far systems first, so that nearer smoke covers farther.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.depth > b.depth; });

  setFrameUniforms(particle_, vp, view, s);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Particles are hidden by solid meshes but write no depth, so overlapping quads blend instead of
  // cutting each other off.
  glDepthMask(GL_FALSE);
  std::vector<std::pair<float, const Particle*>> order;
  for (size_t i = 0; i < runs.size();) {
    // Neighbouring systems with the same look share one draw call.
    size_t j = i;
    sprites_.clear();
    // Only neighbours are joined, since reaching past a different look would break the far-to-near
    // order. Looks A, A, B, A make three draws: A with A, then B, then A.
    while (j < runs.size() && runs[j].material == runs[i].material && runs[j].additive == runs[i].additive) {
      const auto& particles = runs[j].system->particles();
      order.clear();
      // Depth here is the distance along the camera's forward axis, negative behind the eye.
      // Sorting stays within one system; additive particles skip it because a sum of light does
      // not depend on the order.
      for (const Particle& p : particles) order.emplace_back(Vector3::dot(p.position - eye, camera.transform().forward()), &p);
      if (!runs[i].additive)
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      for (auto& [depth, p] : order) {
        if (depth < 0 || p->size <= 0) continue;
        // Half the size along the camera's right and up axes puts the particle in the middle of
        // its quad: size 2 reaches 1 m each way.
        const Vector3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
        const Color c = p->color;
        SpriteVertex v00{p->position - r - u, {0, 0}, c}, v10{p->position + r - u, {1, 0}, c};
        SpriteVertex v11{p->position + r + u, {1, 1}, c}, v01{p->position - r + u, {0, 1}, c};
        // Two triangles sharing the diagonal from v00 to v11, as the shared vertex array has no
        // index buffer.
        sprites_.insert(sprites_.end(), {v00, v10, v11, v00, v11, v01});
        ++building_.particles;
      }
      ++j;
    }
    const Material& m = runs[i].material ? *runs[i].material : defaultMaterial();
    if (runs[i].additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle_.applyMaterial(m);
    glUniform1i(particle_.uniform("uHasTex"), m.mainTexture ? 1 : 0);
    drawSprites(particle_, sprites_, textures_.get(m.mainTexture.get()));
    i = j;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Lays out the world's texts glyph by glyph in font pixels, moves the corners into the world, and
// draws all of them in one call at the end.
void RenderSystem::drawTextMeshes(World& world, const Matrix4& vp, const Matrix4& view, Quaternion cameraRotation,
                                  const RenderSettings& s) {
  sprites_.clear();
  for (TextMesh* tm : ActiveList<TextMesh>::all()) {
    if (&tm->world() != &world || tm->text.empty() || tm->characterSize <= 0) continue;
    ImFont* font = imgui_.font(static_cast<float>(tm->fontSize));
    if (!font) continue;
    ++building_.textMeshes;
    // The scale uses the size of the font actually returned, not the one asked for, so a line is
    // characterSize metres high either way. With 0.5 m and a 32 px font, one pixel is 1/64 m.
    const float px = font->FontSize;
    const float scale = tm->characterSize / px;  // metres per glyph pixel
    // Lines and their widths in glyph pixels.
    std::vector<std::pair<std::string_view, float>> lines;
    std::string_view all = tm->text;
    size_t start = 0;
    // The `<=` lets a text that ends in a newline yield a last empty line, which counts towards
    // the block height.
    while (start <= all.size()) {
      size_t nl = all.find('\n', start);
      if (nl == std::string_view::npos) nl = all.size();
      std::string_view line = all.substr(start, nl - start);
      lines.emplace_back(line, font->CalcTextSizeA(px, FLT_MAX, 0, line.data(), line.data() + line.size()).x);
      start = nl + 1;
    }
    float blockW = 0;
    for (auto& l : lines) blockW = std::max(blockW, l.second);
    const float blockH = px * static_cast<float>(lines.size());
    // The nine anchors are numbered row by row: MiddleRight is 5, so column 5 % 3 = 2 and row 5 /
    // 3 = 1. A block 100 wide and 40 high then has its anchor at (100, 20).
    const int a = static_cast<int>(tm->anchor);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The anchor point of the block, in glyph pixels from its top-left corner, y down.
    const float ax = blockW * 0.5f * static_cast<float>(col);
    const float ay = blockH * 0.5f * static_cast<float>(row);
    const Transform& t = tm->transform();
    // A text that faces the camera takes the camera's rotation in place of its own and its
    // parents', but keeps its world position and scale.
    const Matrix4 model =
        tm->faceCamera ? Matrix4::trs(t.position(), cameraRotation, t.lossyScale()) : localToWorld(t);
    const Color c = tm->color;
    float y = 0;
    for (auto& [line, width] : lines) {
      // Each line is aligned within the block like its anchor.
      float x = (blockW - width) * 0.5f * static_cast<float>(col);
      const char* p = line.data();
      const char* end = line.data() + line.size();
      while (p < end) {
        unsigned int cp = 0;
        int len = ImTextCharFromUtf8(&cp, p, end);
        // Moves on by at least one byte, so the loop ends even if the decoder reports no length.
        p += len > 0 ? len : 1;
        const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(cp));
        if (!g) continue;
        if (g->Visible) {
          // Glyph box in text space: x right, y up (flip of the font's y-down pixels).
          auto corner = [&](float gx, float gy) {
            // The anchor is subtracted before scaling, so the anchor point lands on the object's
            // origin and the text turns and scales around it.
            return model.multiplyPoint3x4({(x + gx - ax) * scale, -(y + gy - ay) * scale, 0});
          };
          Vector3 p00 = corner(g->X0, g->Y0), p10 = corner(g->X1, g->Y0);
          Vector3 p11 = corner(g->X1, g->Y1), p01 = corner(g->X0, g->Y1);
          SpriteVertex v00{p00, {g->U0, g->V0}, c}, v10{p10, {g->U1, g->V0}, c};
          SpriteVertex v11{p11, {g->U1, g->V1}, c}, v01{p01, {g->U0, g->V1}, c};
          sprites_.insert(sprites_.end(), {v00, v10, v11, v00, v11, v01});
        }
        // Glyphs without a visible box, such as spaces, add no vertices but still move the pen.
        x += g->AdvanceX;
      }
      y += px;
    }
  }
  if (sprites_.empty()) return;
  setFrameUniforms(text_, vp, view, s);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Texts of different font sizes fit in one draw because their glyphs come from the same atlas
  // texture.
  drawSprites(text_, sprites_, imgui_.atlasTexture());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void RenderSystem::endFrame(World& world) {
  if (!ready_) {
    stats_ = building_;
    return;
  }
  // The inspector gets stats_, the finished numbers of the previous frame, because building_ still
  // lacks the 2D pass.
  if (inspector_.visible()) inspector_.draw(world, stats_, ImGui::GetIO().DeltaTime);
  // Cameras leave their own viewport behind, and the 2D pass covers the whole target.
  glViewport(0, 0, static_cast<int>(drawable_.x), static_cast<int>(drawable_.y));
  imgui_.render();
  // The count of 2D draw calls is read after render(), and only then is the total published.
  building_.drawCalls += static_cast<uint32_t>(imgui_.drawCallsLastFrame());
  stats_ = building_;
}

}  // namespace quench
