/*
 * Emits, moves and retires particles on the CPU. Enabling registers the system with the world's
 * ParticleSimulation, which then calls simulate() each frame. That call first ages and moves the
 * live particles, then emits along the cycle clock, and sends collision messages last. play(),
 * emit() and the cycle loop all create particles through spawn(), which enforces the particle
 * limit.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench {

namespace {

constexpr float kMinDuration = 1e-3f;  ///< (s) a shorter cycle would spin the emission loop
constexpr float kSurfaceOffset = 1e-3f;  ///< (m) a bounced particle restarts this far off the surface
// (m) each step's ray reaches this much further, so a surface a hair past the step's end is not
// skipped (the next ray would start inside it and miss it).
constexpr float kRayReach = 0.01f;

// Calls onParticleCollision(other) on the behaviours of `go` that define it.
void tellParticleHit(GameObject& go, GameObject& other) {
  if (!go.activeInHierarchy() || go.isBeingDestroyed()) return;
  // Receivers are collected before any is called, since a callback may change the component list
  // or destroy objects; each is checked again just before its turn.
  std::vector<Ref<Behaviour>> targets;
  for (auto& c : go.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->defines(kCbParticleCollision) && !b->isBeingDestroyed())
      targets.emplace_back(b);
  Ref<GameObject> otherRef(&other);
  for (auto& r : targets) {
    Behaviour* b = r.get();
    GameObject* o = otherRef.get();
    if (b && o && !b->isBeingDestroyed() && go.activeInHierarchy()) b->onParticleCollision(*o);
  }
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

// The pointer is already null if onDisable ran or the simulation was destroyed first.
ParticleSystem::~ParticleSystem() {
  if (simulation_) simulation_->remove(*this);
}

void ParticleSystem::onEnable() {
  if (ParticleSimulation* s = ParticleSimulation::of(*this)) s->add(*this);
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  if (simulation_) simulation_->remove(*this);
}

// Does nothing while already emitting, so a repeated call neither restarts the cycle nor fires the
// opening bursts twice. Those bursts go out here because simulate() only fires times strictly
// after the start of a span.
void ParticleSystem::play() {
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  // Bursts at the very start of the cycle go out at once.
  for (size_t i = 0; i < burstTimes.size() && i < burstCounts.size(); ++i)
    if (burstTimes[i] <= 0) spawn(burstCounts[i]);
}

void ParticleSystem::stop(bool clearParticles) {
  emitting_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) { spawn(count); }

void ParticleSystem::spawn(int count) {
  // The room is clamped at zero because maxParticles may have been lowered below the number alive.
  // Particles beyond the room are dropped.
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  if (count <= 0) return;
  Random& random = world().random();
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  // Uniform over the cone's cap: cos θ uniform in [cos a, 1], φ uniform around the axis.
  const float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
  for (int i = 0; i < count; ++i) {
    // Drawing the cosine rather than the angle avoids crowding particles round the axis. With a
    // spreadAngle of 60, cosMax is 0.5 and the cosine is drawn from 0.5 to 1; 180 covers the whole
    // sphere.
    const float cosTheta = random.range(cosMax, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.range(0.0f, 2 * kPi);
    const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * startSpeed;
    // A lifetime above zero keeps the age / lifetime division in simulate() valid.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize * sizeStart;
    p.color = colorStart;
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  PhysicsWorld* physics = collision ? world().findSystem<PhysicsWorld>() : nullptr;
  const Vector3 gravity = (physics ? physics->gravity() : Vector3{0, -9.81f, 0}) * gravityModifier;

  struct Hit {
    Ref<Collider> collider;
    Ref<GameObject> hitObject;  ///< the body's object when the collider has a body
  };
  // Hits are kept as references and reported after the loop, because a callback could change
  // particles_ while it is being walked.
  std::vector<Hit> hits;

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    bool dead = p.age >= p.lifetime;
    if (!dead) {
      p.velocity += gravity * dt;
      const Vector3 step = p.velocity * dt;
      const float len = step.length();
      std::optional<RaycastHit> hit;
      if (physics && len > 0) hit = physics->raycast(p.position, step, len + kRayReach, collideWithTriggers);
      if (hit) {
        if (sendCollisionMessages &&
            std::none_of(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider.get() == hit->collider; }))
          hits.push_back({hit->collider, &hit->transform->gameObject()});
        // The loss is charged as extra age: with a lifetime of 5 s and a loss of 0.25, a hit adds
        // 1.25 s, which also moves size and colour on towards their end values.
        p.age += p.lifetime * std::max(lifetimeLoss, 0.0f);
        dead = lifetimeLoss >= 1 || p.age >= p.lifetime;
        const Vector3 n = hit->normal;
        const Vector3 normalPart = n * Vector3::dot(p.velocity, n);
        // Only the part along the normal changes. Velocity (3, -4, 0) on a floor with normal (0,
        // 1, 0) and bounce 0.5 has normal part (0, -4, 0) and leaves as (3, 2, 0).
        p.velocity = (p.velocity - normalPart) - normalPart * std::clamp(collisionBounce, 0.0f, 1.0f);
        // The rest of this frame's step is given up; the particle moves on from the surface next
        // frame.
        p.position = hit->point + n * kSurfaceOffset;
      } else {
        p.position += step;
      }
    }
    if (dead) {
      // The last particle fills the hole and i stays put, so the moved one is still processed this
      // frame. Particle order is not kept.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    const float life = p.age / p.lifetime;
    p.size = startSize * (sizeStart + (sizeEnd - sizeStart) * life);
    p.color = Color::lerp(colorStart, colorEnd, life);
    ++i;
  }

  // Emission after the move, so new particles start at the emitter this frame.
  float remaining = dt;
  const float cycle = std::max(duration, kMinDuration);
  // The frame is split at cycle ends so that bursts and restarts fall in the right place. With a
  // duration of 1 s, a clock at 0.9 and dt of 0.3, the loop runs a span of 0.1, restarts, then
  // runs 0.2.
  while (emitting_ && remaining > 0) {
    const float from = cycleTime_;
    const float span = std::min(remaining, cycle - from);
    const float to = from + span;
    // Each span excludes its start and includes its end, so a burst on the border of two frames
    // fires once. Times at or past the cycle's length never fire, and those at zero or below
    // belong to play() and the restart below.
    for (size_t b = 0; b < burstTimes.size() && b < burstCounts.size(); ++b)
      if (burstTimes[b] > from && burstTimes[b] <= to && burstTimes[b] < cycle) spawn(burstCounts[b]);
    // At 10 particles/s and steps of 0.016 s the carry grows by 0.16; the seventh step reaches
    // 1.12, spawns one and keeps 0.12.
    emitCarry_ += std::max(emissionRate, 0.0f) * span;
    // The tolerance keeps float time steps that sum to a whole particle from losing it.
    const int whole = static_cast<int>(emitCarry_ + 1e-3f);
    // May go slightly below zero when the tolerance rounded up, which evens out over later steps.
    emitCarry_ -= static_cast<float>(whole);
    spawn(whole);
    cycleTime_ = to;
    remaining -= span;
    if (cycleTime_ >= cycle) {
      if (looping) {
        cycleTime_ = 0;
        for (size_t b = 0; b < burstTimes.size() && b < burstCounts.size(); ++b)
          if (burstTimes[b] <= 0) spawn(burstCounts[b]);
      } else {
        emitting_ = false;
      }
    }
  }

  // Messages last: a behaviour may stop, clear or destroy this system.
  Ref<GameObject> self(&gameObject());
  // From here on only locals are used, since a callback may have destroyed this system.
  for (Hit& h : hits) {
    Collider* c = h.collider.get();
    GameObject* me = self.get();
    GameObject* other = h.hitObject.get();
    if (!c || !me || !other) continue;
    tellParticleHit(*me, *other);
    // Both references are read again because the first round of messages may have destroyed either
    // object.
    if ((c = h.collider.get()) && (me = self.get())) tellParticleHit(c->gameObject(), *me);
  }
}

}  // namespace quench

using quench::ParticleSystem;
// Registers the settings only; the live particles, cycle clock and emission carry are runtime
// state and are left out.
QUENCH_COMPONENT(ParticleSystem) {
  type.field("duration", &ParticleSystem::duration).unit("s");
  type.field("looping", &ParticleSystem::looping);
  type.field("playOnAwake", &ParticleSystem::playOnAwake);
  type.field("emissionRate", &ParticleSystem::emissionRate).unit("1/s");
  type.field("burstTimes", &ParticleSystem::burstTimes).unit("s");
  type.field("burstCounts", &ParticleSystem::burstCounts);
  type.field("maxParticles", &ParticleSystem::maxParticles);
  type.field("startLifetime", &ParticleSystem::startLifetime).unit("s");
  type.field("startSpeed", &ParticleSystem::startSpeed).unit("m/s");
  type.field("spreadAngle", &ParticleSystem::spreadAngle).range(0, 180).unit("degrees");
  type.field("gravityModifier", &ParticleSystem::gravityModifier);
  type.field("startSize", &ParticleSystem::startSize).unit("m");
  type.field("sizeStart", &ParticleSystem::sizeStart);
  type.field("sizeEnd", &ParticleSystem::sizeEnd);
  type.field("colorStart", &ParticleSystem::colorStart);
  type.field("colorEnd", &ParticleSystem::colorEnd);
  type.field("collision", &ParticleSystem::collision);
  type.field("collisionBounce", &ParticleSystem::collisionBounce).range(0, 1);
  type.field("lifetimeLoss", &ParticleSystem::lifetimeLoss).range(0, 1);
  type.field("collideWithTriggers", &ParticleSystem::collideWithTriggers);
  type.field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages);
}
