#pragma once
// The player's rocket launcher: the next rocket rides loaded at its muzzle as a child object;
// a press of the fire control releases it into the world and loads the next one while rockets
// remain. Presses are not rate-limited.
#include <string>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/Prefab.h"

namespace quench::game {

class RocketLauncher : public Behaviour {
 public:
  // Parent of the loaded rocket. Must be the launcher's own object: a shot looks for the
  // rocket among that object's direct children.
  Ref<Transform> _RocketLauncher;
  Ref<Transform> RocketRespawn;  ///< where a loaded rocket sits, position and rotation
  AssetRef<Prefab> rocket;       ///< its root is named "rocket", so copies are "rocket(Clone)"
  int rpgmode = 0;               ///< 0 idle, 4 reloading; other values do nothing
  AssetRef<AudioClip> Shoot;
  AssetRef<AudioClip> Reloaded;  ///< not played by any operation
  bool CanShoot = false;         ///< not read by any operation
  Ref<Transform> camera1;        ///< not read by any operation
  float RateOfSpeed = 0.5f;      ///< (s) counted but not consulted
  int curAmmo = 12;              ///< rockets left, the loaded one included
  int maxAmmo = 12;
  int inventoryAmmo = 24;
  AssetRef<AnimationClip> _Idle, _Reload, _Shoot;

  static constexpr const char* kLoadedName = "rocket(Clone)";

  void awake() override;
  void start() override;
  void update() override;

  void Shot(bool f);
  // Loads a new rocket if any are left.
  void Reload_();
  // Refills from the spare rockets; loads none.
  void Reload();

  // The loaded rocket that the next press releases, or null.
  GameObject* loadedRocket() const;
  float reloadCounter() const { return rpgreload1; }
  float rateCounter() const { return _rateofSpeed; }

 private:
  void loadRocket();
  bool reloadPlayedOut(float counter);

  float rpgreload1 = 0;
  float _rateofSpeed = 0;
  std::string _idle_, _reload_, _shoot_;
  bool reportedMissingReload_ = false;
};

}  // namespace quench::game
