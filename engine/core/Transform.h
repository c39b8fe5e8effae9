#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace quench {

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent, and its place among its
// siblings. Every object has exactly one, created with it.
class Transform final : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vector3 p);
  void setLocalRotation(Quaternion r);
  void setLocalScale(Vector3 s);
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

  // The world pose is kept from one read to the next and worked out again only after this
  // transform or one above it changed, so reading it costs no walk up the parents.
  Vector3 position() const {
    refreshWorld();
    return worldPosition_;
  }
  Quaternion rotation() const {
    refreshWorld();
    return worldRotation_;
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vector3 lossyScale() const {
    refreshWorld();
    return worldScale_;
  }
  void setPosition(Vector3 p);
  void setRotation(Quaternion r);
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
  void setPositionAndRotation(Vector3 p, Quaternion r);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 direction) { setRotation(Quaternion::lookRotation(direction)); }

  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().conjugate() * world; }

  void translate(Vector3 delta, Space relativeTo = Space::Self);
  void rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void rotateAround(Vector3 point, Vector3 axis, float degrees);
  void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  Transform& root();
  // Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
  // A parent inside this object's own subtree is refused (error line).
  void setParent(Transform* newParent, bool worldPositionStays = true);
  bool isChildOf(const Transform& ancestor) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names below this one ("Canvas/InfoDialog/Text").
  Transform* find(std::string_view nameOrPath) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(1 << 30); }

  // Bumped whenever this transform's local pose changes, for systems that mirror poses.
  uint32_t changeCount() const { return changeCount_; }
  // Differs from a value read earlier whenever the world pose may have changed since (a change
  // of this transform, of one above it, or of the parent), for systems that mirror world poses:
  // compare, then read the pose.
  uint32_t worldChangeCount() const { return worldChangeCount_; }

 private:
  friend class World;
  friend class GameObject;
  // Marks this transform and everything below it as needing a fresh world pose. A transform
  // marked is never below one that is not, so the walk stops at the first one already marked.
  void markWorldDirty();
  void refreshWorld() const {
    if (worldDirty_) computeWorld();
  }
  void computeWorld() const;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t changeCount_ = 0;
  uint32_t worldChangeCount_ = 0;
  mutable bool worldDirty_ = true;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace quench
