/*
 * Keeps each object's local pose and tree links, and derives the world pose from them lazily.
 * Local setters store a value and mark the subtree stale; the next world read recomputes through
 * the parent chain and caches the result. World-space setters convert their argument into the
 * parent's space and pass through the local setters, so change counting and marking happen there.
 * Root objects are ordered in the world's own list, which re-parenting and sibling moves edit in
 * place of a parent's child list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quench {

namespace {

// Setting a value a transform already holds changes nothing: behaviours and agents write their
// pose every frame, standing still or not, and each write would mark the whole subtree for a
// fresh world pose. Compared bit for bit, so even a zero's sign that changes still counts.
template <class T>
bool holdsAlready(const T& held, const T& value) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) == alignof(float), "floats only, no padding");
  // A NaN with the same bits counts as held here, whereas == would report a change on every write.
  return std::memcmp(&held, &value, sizeof(T)) == 0;
}

}  // namespace

void Transform::setLocalPosition(Vector3 p) {
  if (holdsAlready(localPosition_, p)) return;
  localPosition_ = p;
  ++changeCount_;
  markWorldDirty();
}
void Transform::setLocalRotation(Quaternion r) {
  // Normalized before the comparison, because the stored value is the normalized one; comparing
  // the raw argument would make a repeated non-unit write look like a change.
  const Quaternion unit = r.normalized();
  if (holdsAlready(localRotation_, unit)) return;
  localRotation_ = unit;
  ++changeCount_;
  markWorldDirty();
}
void Transform::setLocalScale(Vector3 s) {
  if (holdsAlready(localScale_, s)) return;
  localScale_ = s;
  ++changeCount_;
  markWorldDirty();
}

void Transform::markWorldDirty() {
  // Counted even when already marked: a reader may have seen the count since the last mark.
  ++worldChangeCount_;
  if (worldDirty_) return;  // and so is everything below
  worldDirty_ = true;
  if (children_.empty()) return;  // most moved objects are leaves
  // Depth first over the children lists themselves, nothing copied: a level still to finish is
  // set aside only where the walk goes down into a child that has children of its own. The walk
  // calls nothing and changes no list, so one stack per thread serves every call.
  struct Level {
    Transform* const* next;
    Transform* const* end;
  };
  // Empty again at every return, which the next call on this thread relies on; only its capacity
  // is kept.
  thread_local std::vector<Level> unfinished;
  Level level{children_.data(), children_.data() + children_.size()};
  for (;;) {
    if (level.next == level.end) {
      if (unfinished.empty()) return;
      level = unfinished.back();
      unfinished.pop_back();
      continue;
    }
    Transform& t = **level.next++;
    ++t.worldChangeCount_;
    if (t.worldDirty_) continue;
    t.worldDirty_ = true;
    if (t.children_.empty()) continue;
    // Pushed only with siblings left to visit, so a long chain of single children never grows the
    // stack.
    if (level.next != level.end) unfinished.push_back(level);
    level = {t.children_.data(), t.children_.data() + t.children_.size()};
  }
}

void Transform::computeWorld() const {
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // The parent goes first, recursively up to the nearest one still fresh. This also keeps the
    // marking rule: a transform becomes fresh only once everything above it is.
    parent_->refreshWorld();
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::scale(parent_->worldScale_, localPosition_);
    // Renormalized at each level so rounding errors do not build up down a deep hierarchy.
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    worldScale_ = Vector3::scale(parent_->worldScale_, localScale_);
  }
  worldDirty_ = false;
}

Vector3 Transform::transformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: translation, rotation, then scale. An axis whose scale
// is nearly zero cannot be inverted and yields 0 rather than infinity.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 d = rotation().conjugate() * (world - position());
  auto safeDiv = [](float a, float b) { return std::fabs(b) < kEpsilon ? 0.0f : a / b; };
  return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quaternion r) {
  setLocalRotation(parent_ ? parent_->rotation().conjugate() * r : r);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion r) {
  setPosition(p);
  setRotation(r);
}

// Self turns the delta by the rotation but does not scale it, so its length stays in world units.
void Transform::translate(Vector3 delta, Space relativeTo) {
  setPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion q = Quaternion::euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

// Swings the offset from the pivot, then turns the object by the same amount. With the pivot at
// (1,0,0), a position of (3,0,0) and 180 degrees about y, the offset (2,0,0) becomes (-2,0,0) and
// the object lands at (-1,0,0).
void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Too close to the target there is no usable direction, so the rotation stays as it was.
  if (d.sqrLength() > kEpsilon) setRotation(Quaternion::lookRotation(d, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself, which is how setParent also refuses an object as its
// own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->isChildOf(*this)) {
    Log::error("Cannot make \"" + newParent->gameObject().name() + "\" the parent of \"" + gameObject().name() +
               "\": it is inside that object's own hierarchy.");
    return;
  }
  // Read before the links change; afterwards these calls would answer relative to the new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  World& world = gameObject().world();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    std::erase(world.roots_, &gameObject());
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    world.roots_.push_back(&gameObject());
  }
  ++world.hierarchyChanges_;
  // Needed explicitly: the setters below return early when the local value happens to be
  // unchanged, though the world pose may still differ under the new parent.
  markWorldDirty();
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 2 under a parent scale of 4 gives a local 0.5; under a nearly zero parent
    // scale the world value is taken as it is.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < kEpsilon ? a : a / b; };
    setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  ++changeCount_;
  world.refreshActivation(gameObject());
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so leading, trailing and doubled slashes do not matter.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->gameObject().name() == part) {
        // The first match is final: with two siblings of the same name, only the first one's
        // children are searched for the rest of the path.
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
  if (parent_) {
    const auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
  }
  const auto& roots = gameObject().world().roots();
  return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::setSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the removal. Moving A to 1 in [A, B, C] leaves [B, C] and
    // then gives [B, A, C]; anything past the end is clamped to last place.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else {
    move(gameObject().world().roots_, &gameObject());
  }
}

}  // namespace quench
