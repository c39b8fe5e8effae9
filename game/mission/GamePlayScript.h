#pragma once
// Runs a mission: resets the mission state, places the player when the level loads, counts
// enemy deaths up to the level's target and then opens its fire, turns the player's death
// into the failure dialog, and switches between the robot and the vehicle form.
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/mission/UIScript.h"

namespace quench::game {

class GamePlayScript : public Behaviour {
 public:
  // The shot event: true while the fire control asks for fire. Weapons subscribe while enabled.
  static inline Event<bool> OnSHoot;

  Ref<Transform> Levels;
  Ref<Transform> spawnPoints;
  Ref<Transform> player;
  Ref<Transform> playercar;
  Ref<UIScript> UIHandler;
  AssetRef<Material> playerMaterial;
  std::vector<AssetRef<Texture>> playerTextures;
  Ref<GameObject> P_car;
  Ref<GameObject> P_Ch;
  Ref<GameObject> Car_Cnvas;
  Ref<GameObject> Ch_Canvas;
  Ref<GameObject> Car_Cam;
  Ref<GameObject> Ch_cam;
  Ref<GameObject> image;
  Ref<GameObject> firedamage;
  int a = 0;  ///< 0 in robot form, 1 in vehicle form

  void awake() override;
  void start() override;

  void shoot(bool flag);
  void Change_Player();

 private:
  void EnemyDeath();
  void playerDead();
  void loadLevel();
  Routine failAfterDeath();
  Routine showCar();
};

}  // namespace quench::game
