#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/mission/UIScript.h"
#include "game/objectives/Door.h"
#include "packages/vehicle/VehicleController.h"
#include "game/weapons/Gun.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/SnaiperRifle.h"
#include "game/objectives/EnemyManagerWithPoint.h"
#include "game/objectives/Key.h"
#include "game/state/GameConstants.h"

namespace quench::game {

namespace {

constexpr float kRadToDeg = 57.2957795f;

bool isShown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The first usable on-screen control whose press or tap calls `method`.
Button* controlCalling(const World& world, std::string_view method) {
  for (Button* b : world.findComponents<Button>())
    if (b->isInteractable() && (b->onClick.method == method || b->onPressed.method == method)) return b;
  return nullptr;
}

float yawOf(const Vector3& v) { return std::atan2(v.x, v.z) * kRadToDeg; }
// Positive looks down, as the camera counts it.
float pitchOf(const Vector3& v) {
  const float flat = std::sqrt(v.x * v.x + v.z * v.z);
  return -std::atan2(v.y, flat) * kRadToDeg;
}
float wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}

// Whether the player sees the control: it can be used and no canvas above it is switched off.
bool onScreen(const Button& control) {
  if (!control.isInteractable()) return false;
  for (const Transform* t = &control.transform(); t; t = t->parent())
    if (const Canvas* canvas = t->gameObject().getComponent<Canvas>(); canvas && !canvas->enabled()) return false;
  return true;
}

// Whether the player has a form to steer: the robot's or the vehicle's controls are shown.
// Before the prison's take-over neither is, and a player only watches.
bool hasControls(const World& world) {
  for (Button* b : world.findComponents<Button>())
    if ((b->onPressed.method == "shoot" || b->onClick.method == "Change_Player") && onScreen(*b)) return true;
  return false;
}

vehicle::VehicleController* drivenCar(const World& w) {
  for (vehicle::VehicleController* car : w.findComponents<vehicle::VehicleController>())
    if (car->isActiveAndEnabled()) return car;
  return nullptr;
}

bool isInside(const Transform* t, const Transform& root) {
  for (; t; t = t->parent())
    if (t == &root) return true;
  return false;
}

}  // namespace

std::string Autoplayer::missionSummary(const World& world) const {
  char text[96];
  std::snprintf(text, sizeof text, "level %d in %.1f s of play", GameConstants::currentLevel,
                world.time().time - startedAt_);
  return text;
}

void Autoplayer::note(const std::string& command) {
  if (!record_) return;
  if (calls_ > recordedUpTo_) {
    *record_ << "frames " << (calls_ - recordedUpTo_) << "\n";
    recordedUpTo_ = calls_;
  }
  *record_ << command << "\n";
}

void Autoplayer::setAxis(World& world, const char* axis, float value) {
  static constexpr const char* kAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
  // Written with three decimals, and fed as written, so a recording replays exactly.
  value = std::round(value * 1000.0f) / 1000.0f;
  if (value == 0.0f) value = 0.0f;  // no "-0"
  world.input().setAxis(axis, value);
  for (int i = 0; i < 4; ++i) {
    if (std::string_view(kAxes[i]) != axis) continue;
    // Pointer motion falls back to 0 by itself after each frame; a held axis keeps its value.
    const bool motion = i >= 2;
    if (!motion && fed_[i] == value) return;
    if (motion && value == 0.0f) return;
    fed_[i] = value;
    std::ostringstream line;
    line << "axis " << axis << " " << std::fixed << std::setprecision(3) << value;
    note(line.str());
  }
}

void Autoplayer::takeTemperament(uint64_t seed) {
  if (seed == 1) return;
  // A source of its own: drawing from the world's would change what the game draws, and a run
  // recorded as a script must replay without the autoplayer.
  Random draw(seed);
  engageRange *= draw.range(0.8f, 1.2f);
  keepAway = std::min(keepAway * draw.range(0.85f, 1.15f), engageRange - 4);
  driveFrom *= draw.range(0.85f, 1.15f);
  getOutAt *= draw.range(0.85f, 1.15f);
  aimTolerance *= draw.range(0.7f, 1.3f);
  turnGain *= draw.range(0.8f, 1.2f);
  tapInterval *= draw.range(0.75f, 1.25f);
  std::ostringstream line;
  line << std::fixed << std::setprecision(1) << "autoplay: seed " << seed << " stands at " << engageRange
       << " m to shoot, backs off within " << keepAway << " m, fires within " << aimTolerance << " degrees";
  Log::info(line.str());
}

void Autoplayer::beforeFrame(World& world) {
  play(world);
  ++calls_;
}

void Autoplayer::setActivity(const std::string& activity, const std::string& detail) {
  if (activity == activity_) return;
  activity_ = activity;
  const std::string line = "autoplay: " + activity + (detail.empty() ? "" : " (" + detail + ")");
  Log::info(line);
  // The mission's end closes the recording, so its replay runs up to the same frame.
  if (activity == "won" || activity == "failed") {
    note("# " + line);
    if (record_) record_->flush();
  }
}

void Autoplayer::play(World& w) {
  // Once the mission has ended the run ends too, a moment later, with the dialog on screen.
  if (activity_ == "won" || activity_ == "failed") {
    endTimer_ += w.time().unscaledDeltaTime;
    if (!endsRun_) {
      // Playing on through the menus (a script drives them): wait for the next mission.
      if (UIScript::instanse) return;
      activity_.clear();
      endTimer_ = 0;
      newMission_ = true;
    } else if (endTimer_ >= kEndPause) {
      w.requestQuit();
      return;
    } else {
      return;
    }
  }
  UIScript* hud = UIScript::instanse.get();
  if (!hud) return;  // not a mission: nothing to play

  if (isShown(hud->dia_success)) {
    releaseControls(w);
    setActivity("won", missionSummary(w));
    return;
  }
  if (isShown(hud->dia_failed)) {
    releaseControls(w);
    setActivity("failed", missionSummary(w));
    return;
  }
  if (isShown(hud->infoDia)) {
    if (Button* ok = controlCalling(w, "BtnOk")) {
      setActivity("briefing", "objective read, OK");
      tap(*ok);
      if (!GameConstants::isGameStarted || newMission_) {  // the briefing: the mission starts now
        newMission_ = false;
        drove_ = false;
        startedAt_ = w.time().time;
      }
    }
    return;
  }

  if (!GameConstants::isGameStarted) return;  // the scene is still setting up
  if (!hasControls(w)) {
    releaseControls(w);
    setActivity("waiting", "no controls on screen");
    return;
  }
  GameObject* player = w.findWithTag("Player");
  Camera* camera = Camera::main(w);
  vehicle::VehicleController* car = drivenCar(w);
  if (!car && (!player || !camera)) {
    releaseControls(w);
    return;
  }

  Target target;
  if (!chooseTarget(w, car ? car->transform().position() : player->transform().position(), target)) {
    releaseControls(w);
    setActivity("searching", "no enemy or fire in sight");
    return;
  }
  const bool isFire = target.goal == Goal::Fire, isEnemy = target.goal == Goal::Enemy;
  {
    const Vector3 at = car ? car->transform().position() : player->transform().position();
    Vector3 off = target.aimPoint - at;
    off.y = 0;
    if (drive(w, at, target, off.length()) || !player || !camera) return;
  }
  setActivity(isFire ? "extinguish" : isEnemy ? "fight" : "objective", target.why);

  const Vector3 me = player->transform().position();
  Vector3 flat = target.aimPoint - me;
  flat.y = 0;
  // A fire is as near as the edge of what burns: a long building's centre can be further off
  // than the hose reaches while its end is already under the robot's feet.
  const float distance = isFire ? flatDistanceTo(*target.transform, me) : flat.length();
  const bool aimed = lookAt(w, *camera, target.aimPoint);
  const float range = isFire ? hoseRange : isEnemy ? engageRange : 0.3f;
  const bool visible = target.goal == Goal::Place || canSee(w, *camera, target);

  if (isFire && distance < fireClearance) {
    // Standing in the flames burns: back out, spraying as it goes.
    Vector3 away = me - target.aimPoint;
    away.y = 0;
    walkToward(w, player->transform(), *camera, me + away.normalized() * 6.0f);
  } else if (distance > range || !visible) {
    walkToward(w, player->transform(), *camera, target.aimPoint);
  } else if (isEnemy && distance < keepAway) {
    // Inside the robots' reach: step back while shooting, as they walk slower than the player.
    walkToward(w, player->transform(), *camera, retreatPoint(w, me, target.aimPoint));
  } else {
    stopWalking(w);
  }

  size_t grouped = 0;
  if (isEnemy)
    for (GameObject* e : w.findAllWithTag("Enemy"))
      if ((e->transform().position() - target.transform->position()).length() < 6) ++grouped;
  if (isEnemy && handleWeapons(w, target, distance, grouped)) return;

  const bool shoot = isEnemy && aimed && visible && distance <= range * 1.2f;
  // The jet carries well past the spot it walks to; from there on, if it sees the fire, it sprays.
  const bool spray = isFire && aimed && visible && distance <= range * 2;
  // The fire control shoots once per press, so it is tapped as a player hammers it; the
  // hose sprays while held.
  tapTimer_ -= w.time().unscaledDeltaTime;
  if (fireHeld_) hold(w, "shoot", false);
  else if (shoot && tapTimer_ <= 0) {
    hold(w, "shoot", true);
    tapTimer_ = tapInterval;
  }
  hold(w, "EnableHose", spray);
}

bool Autoplayer::chooseTarget(const World& w, const Vector3& from, Target& out) const {
  auto nearest = [&](auto&& candidates) {
    GameObject* best = nullptr;
    float bestDistance = 1e30f;
    for (GameObject* go : candidates) {
      const float d = (go->transform().position() - from).length();
      if (d < bestDistance) bestDistance = d, best = go;
    }
    return best;
  };
  const auto enemies = w.findAllWithTag("Enemy");

  // A place the objective sends the player to, as the HUD's messages and the map's marks tell:
  // a key lying in sight, the door it opens, the point to reach once no enemy is left.
  std::vector<GameObject*> places;
  for (Key* k : w.findComponents<Key>()) places.push_back(&k->gameObject());
  if (places.empty())
    for (Door* d : w.findComponents<Door>())
      if (d->shouldOpen) places.push_back(&d->gameObject());
  if (places.empty() && enemies.empty())
    for (EnemyManagerWithPoint* p : w.findComponents<EnemyManagerWithPoint>()) places.push_back(&p->gameObject());
  if (GameObject* place = nearest(places)) {
    out.goal = Goal::Place;
    out.transform = &place->transform();
    out.aimPoint = place->transform().position();
    out.why = "going to " + place->name();
    return true;
  }

  // An open fire is one whose collider (named "fire", the one the water must reach) shows.
  std::vector<GameObject*> fires;
  for (Collider* c : w.findComponents<Collider>())
    if (c->gameObject().name() == "fire") fires.push_back(&c->gameObject());
  if (GameObject* fire = nearest(fires)) {
    out.goal = Goal::Fire;
    out.transform = &fire->transform();
    out.aimPoint = fire->transform().position();
    out.why = "the fire is open";
    return true;
  }

  if (GameObject* enemy = nearest(enemies)) {
    out.goal = Goal::Enemy;
    out.transform = &enemy->transform();
    out.aimPoint = enemy->transform().position() + Vector3::up() * 1.4f;
    out.why = "target " + enemy->name();
    return true;
  }
  return false;
}

namespace {

// What the player sees of the weapon in hand: which one it is and its rounds (the HUD's count).
struct Arms {
  int slot = 0;  ///< 1 gun, 2 rifle, 3 launcher; 0 none in hand
  int loaded = 0, spare = 0;
};

Arms weaponInHand(const World& w) {
  Arms a;
  auto take = [&](auto* weapon, int slot) {
    if (a.slot || !weapon || !weapon->isActiveAndEnabled()) return;
    a.slot = slot;
    a.loaded = weapon->curAmmo;
    a.spare = weapon->inventoryAmmo;
  };
  for (Gun* g : w.findComponents<Gun>()) take(g, 1);
  for (SnaiperRifle* r : w.findComponents<SnaiperRifle>()) take(r, 2);
  for (RocketLauncher* l : w.findComponents<RocketLauncher>()) take(l, 3);
  return a;
}

}  // namespace

bool Autoplayer::drive(World& w, const Vector3& robotAt, const Target& target, float distance) {
  vehicleTimer_ -= w.time().unscaledDeltaTime;
  vehicle::VehicleController* car = drivenCar(w);
  Button* swap = controlCalling(w, "Change_Player");
  if (!car) {
    // On foot: a target far enough off is worth the drive, when the vehicle control is there.
    if (distance > driveFrom && swap && vehicleTimer_ <= 0 && !drove_) {
      drove_ = true;  // one ride a mission: the vehicle form goes there and back once
      carStuck_ = -2;  // the car drops in a moment later
      setActivity("drive", "to " + target.transform->gameObject().name());
      releaseControls(w);
      tap(*swap);
      vehicleTimer_ = 2;
      return true;
    }
    return false;
  }
  Vector3 at = car->transform().position();
  Vector3 off = target.aimPoint - at;
  off.y = 0;
  // A car that does not get going (wedged on a wreck, against a wall) is left for the feet.
  carStuck_ = std::fabs(car->forwardSpeed()) < 0.5f ? carStuck_ + w.time().unscaledDeltaTime : 0;
  if (off.length() < getOutAt || carStuck_ > 3) {
    if (vehicleTimer_ > 0 || !swap) return true;
    setActivity("on foot", carStuck_ > 3 ? "the vehicle is stuck" : "out of the vehicle near " + target.transform->gameObject().name());
    carStuck_ = 0;
    stopWalking(w);
    tap(*swap);
    vehicleTimer_ = 2;
    return true;
  }
  // Straight at the target: the corners of a path laid out for walkers round every tree and
  // lamp, and a car chasing them swerves off the road.
  Vector3 want = target.aimPoint - at;
  want.y = 0;
  const float turn = wrap(yawOf(want) - yawOf(car->transform().forward()));
  setAxis(w, "Horizontal", std::clamp(turn / 25.0f, -1.0f, 1.0f));
  setAxis(w, "Vertical", std::fabs(turn) > 60 ? 0.3f : car->forwardSpeed() > 18 ? 0.2f : 1.0f);
  (void)robotAt;
  (void)distance;
  return true;
}

bool Autoplayer::handleWeapons(World& w, const Target& /*target*/, float distance, size_t grouped) {
  weaponTimer_ -= w.time().unscaledDeltaTime;
  if (weaponTimer_ > 0) return false;
  const Arms arms = weaponInHand(w);
  if (!arms.slot) return false;
  Button* reload = controlCalling(w, "Reload");
  Button* next = controlCalling(w, "Switch");
  if (arms.loaded == 0 && arms.spare > 0 && reload) {
    setActivity("reload", "weapon " + std::to_string(arms.slot));
    tap(*reload);
    weaponTimer_ = 1.0f;
    return true;
  }
  // The weapon for the moment: the launcher into a group standing clear of the player, the
  // rifle for a far target, the gun for the rest; and any weapon with rounds over an empty one.
  int want = grouped >= 2 && distance > 10 ? 3 : distance > 24 ? 2 : 1;
  if (arms.loaded == 0 && arms.spare == 0) want = arms.slot % 3 + 1;
  if (want != arms.slot && next) {
    setActivity("switch", "to weapon " + std::to_string(arms.slot % 3 + 1));
    tap(*next);
    weaponTimer_ = want == arms.slot % 3 + 1 ? 0.6f : 0.1f;
    return true;
  }
  return false;
}

bool Autoplayer::lookAt(World& world, const Camera& camera, const Vector3& point) {
  const Transform& eye = camera.transform();
  const Vector3 want = point - eye.position();
  const Vector3 have = eye.forward();
  const float yawError = wrap(yawOf(want) - yawOf(have));
  const float pitchError = pitchOf(want) - pitchOf(have);
  // Pointer motion the way a hand gives it: quick when far off, fine near the target.
  setAxis(world, "Mouse X", std::clamp(yawError * turnGain, -12.0f, 12.0f));
  setAxis(world, "Mouse Y", std::clamp(-pitchError * turnGain, -8.0f, 8.0f));
  return std::fabs(yawError) < aimTolerance && std::fabs(pitchError) < aimTolerance * 2;
}

void Autoplayer::walkToward(World& w, const Transform& player, const Camera& camera, const Vector3& destination) {
  const float dt = w.time().deltaTime;
  const Vector3 me = player.position();
  Vector3 next = destination;
  if (const auto* nav = w.findSystem<NavigationSystem>()) {
    const auto path = nav->calculatePath(me, destination);
    // The first corner far enough ahead to walk to.
    for (size_t i = 1; i < path.size(); ++i) {
      Vector3 d = path[i] - me;
      d.y = 0;
      if (d.length() > 0.4f) {
        next = path[i];
        break;
      }
    }
  }
  Vector3 dir = next - me;
  dir.y = 0;
  if (dir.length() < 1e-3f) {
    stopWalking(w);
    return;
  }
  dir = dir.normalized();

  // Stuck against something: step aside for a moment.
  stuckTimer_ += dt;
  if (stuckTimer_ > 1.5f) {
    Vector3 moved = me - lastCheckPosition_;
    moved.y = 0;
    if (moved.length() < 0.5f && sidestepTimer_ <= 0) {
      // Round whatever is in the way: to one side twice, then to the other.
      sidestepTimer_ = 1.4f;
      if (++sidesteps_ % 2 == 0) sidestepSign_ = -sidestepSign_;
    }
    lastCheckPosition_ = me;
    stuckTimer_ = 0;
  }
  if (sidestepTimer_ > 0) {
    sidestepTimer_ -= dt;
    // Every third try backs off first: something caught between two obstacles gets out that way.
    const float back = sidesteps_ % 3 == 0 && sidestepTimer_ > 0.8f ? -1.0f : 0.3f;
    dir = (dir * back + Vector3::cross(Vector3::up(), dir) * sidestepSign_).normalized();
  }

  // The stick is read relative to where the camera looks.
  Vector3 forward = camera.transform().forward();
  forward.y = 0;
  forward = forward.length() > 1e-3f ? forward.normalized() : Vector3{0, 0, 1};
  const Vector3 right = Vector3::cross(Vector3::up(), forward);
  setAxis(w, "Horizontal", Vector3::dot(dir, right));
  setAxis(w, "Vertical", Vector3::dot(dir, forward));
}

Vector3 Autoplayer::retreatPoint(const World& w, const Vector3& me, const Vector3& threat) {
  retreatTimer_ -= w.time().deltaTime;
  if (retreatTimer_ > 0 && (retreatTo_ - me).sqrLength() > 1.0f) return retreatTo_;
  Vector3 away = me - threat;
  away.y = 0;
  away = away.length() > 1e-3f ? away.normalized() : Vector3{0, 0, -1};
  retreatTo_ = me + away * kRetreatStep;
  retreatTimer_ = kRetreatHold;
  const auto* nav = w.findSystem<NavigationSystem>();
  if (!nav) return retreatTo_;
  const auto enemies = w.findAllWithTag("Enemy");
  auto room = [&](const Vector3& spot) {
    float nearest = 1e30f;
    for (GameObject* e : enemies) {
      Vector3 d = e->transform().position() - spot;
      d.y = 0;
      nearest = std::min(nearest, d.length());
    }
    return nearest;
  };
  // Straight back first; then ever wider turns to either side, up to circling past the enemy's
  // flank. Each is judged by where the walk there actually ends (a wall stops it short) and how
  // far that spot is from the nearest enemy.
  float best = -1;
  for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
    const float rad = turn / kRadToDeg;
    const Vector3 dir{away.x * std::cos(rad) + away.z * std::sin(rad), 0, -away.x * std::sin(rad) + away.z * std::cos(rad)};
    const auto path = nav->calculatePath(me, me + dir * kRetreatStep);
    if (path.empty()) continue;
    Vector3 reach = path.back() - me;
    reach.y = 0;
    if (reach.length() < kRetreatStep * 0.5f) continue;  // into a wall
    const float score = room(path.back());
    if (score > best + 0.5f) {
      best = score;
      retreatTo_ = path.back();
    }
  }
  return retreatTo_;
}

void Autoplayer::stopWalking(World& world) {
  setAxis(world, "Horizontal", 0);
  setAxis(world, "Vertical", 0);
}

float Autoplayer::flatDistanceTo(const Transform& target, const Vector3& from) {
  const Collider* shape = target.gameObject().getComponent<Collider>();
  Vector3 nearest = target.position();
  if (shape) {
    const Bounds b = shape->bounds();
    nearest = {std::clamp(from.x, b.min.x, b.max.x), from.y, std::clamp(from.z, b.min.z, b.max.z)};
  }
  Vector3 off = nearest - from;
  off.y = 0;
  return off.length();
}

bool Autoplayer::canSee(const World& world, const Camera& camera, const Target& target) const {
  const auto* physics = world.findSystem<PhysicsWorld>();
  if (!physics || !target.transform) return true;
  const Vector3 eye = camera.transform().position();
  const Vector3 to = target.aimPoint - eye;
  const float distance = to.length();
  if (distance < 1e-3f) return true;
  auto hits = physics->raycastAll(eye, to / distance, distance + 0.5f);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const auto& hit : hits) {
    const Transform* hitT = hit.collider ? &hit.collider->transform() : nullptr;
    if (isInside(hitT, *target.transform)) return true;
    if (hitT && hitT->gameObject().tag() == "Player") continue;
    if (hit.collider && hit.collider->isTrigger) continue;
    if (hit.distance < distance - 0.5f) return false;
  }
  return true;
}

void Autoplayer::hold(World& world, const char* method, bool down) {
  bool& held = std::string_view(method) == "shoot" ? fireHeld_ : hoseHeld_;
  if (down == held) return;
  Button* control = controlCalling(world, method);
  if (!control) return;
  if (down) control->pointerDown();
  else control->pointerUp();
  note(std::string(down ? "press " : "release ") + control->gameObject().path());
  held = down;
}

void Autoplayer::tap(Button& control) {
  control.pointerDown();
  control.pointerUp();
  control.pointerClick();
  note("click " + control.gameObject().path());
}

void Autoplayer::releaseControls(World& world) {
  hold(world, "shoot", false);
  hold(world, "EnableHose", false);
  stopWalking(world);
}

}  // namespace quench::game
