#pragma once
// The vehicle selection: one display model at a time, stepped through with next and back,
// bought with the saved score and chosen for the mission (currentRobot). The first choice
// ever goes through the story; later ones straight to the mission.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace quench::game {

class VehicleSelection : public Behaviour {
 public:
  static constexpr float kDisplayHeight = 1.35f;  ///< (m) where the shown model stands

  std::vector<Ref<Transform>> cars;  ///< display models, in selection order
  std::vector<int> prices;           ///< same order; 0 is free
  Ref<Text> price;
  Ref<Text> TotalEarning;
  Ref<GameObject> lockBtn;    ///< buy
  Ref<GameObject> selectbtn;  ///< select
  Ref<GameObject> cashDialog;  ///< the score is too low
  Ref<GameObject> loadingScreenBG;

  void awake() override;
  void start() override;
  void update() override;

  void Next();
  void Back();
  void Unlock();
  void Ok();
  void Select();
  void PreviousLevel();
  void ShowStory();
  void LoadTheLevel(int a);

  int shownIndex() const { return i; }

 private:
  void ActiveCras(int j);
  void HideAllCars();
  int carCount() const { return static_cast<int>(cars.size()); }
  int priceOf(int k) const;
  bool owned(int k) const;

  int i = 0;
  int currCarPrice = 0;  ///< the shown model's price, as of the last frame
  std::shared_ptr<AsyncOperation> ao;
};

}  // namespace quench::game
