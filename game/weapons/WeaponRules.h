#pragma once
// Rules the player's weapons share: the refill of a magazine, the hit-scan shot, the muzzle
// effect and the clips' names the Animation plays them by.
#include <string>

#include "engine/assets/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/Prefab.h"

namespace quench::game {

// Fills the magazine from the spare rounds: 3 left and 24 spare give 12 and 15; 3 left and 5
// spare give 8 and 0.
void refillMagazine(int& curAmmo, int maxAmmo, int& inventoryAmmo);

// One hit-scan shot from `camera`: a ray along its forward with a random spread of up to
// `accuracy` on x and y, at most 10000 m. A robot body part ("Weapon") loses its robot's
// sniperrifle_damage, a body is pushed, and metal (static friction exactly 0.2) gets a bullet
// mark parented to what was hit and sparks.
void fireHitScan(World& world, const Transform& camera, float accuracy, const AssetRef<Prefab>& metalHit,
                 const AssetRef<Prefab>& metalSparks);

// The name an Animation knows a clip by; empty for no clip (the Animation then plays nothing).
inline std::string clipName(const AssetRef<AnimationClip>& clip) { return clip ? clip->name : std::string(); }

// Plays or stops the particle system on the muzzle-flash object, if it has one.
void setMuzzleFlash(const Ref<Transform>& muzzleFlash, bool on);

}  // namespace quench::game
