#pragma once
// The mission HUD and dialog controller: objective briefing, countdown, enemy counter, the
// success, failure and pause dialogs, and the buttons that leave the mission.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quench::game {

class UIScript : public Behaviour {
 public:
  // The HUD of the mission scene now loaded (empty once it is gone).
  static inline Ref<UIScript> instanse;
  // Raised by OK in the information dialog; the mission controller loads the level.
  static inline Event<> onLoadLevelData;

  Ref<GameObject> btn_pause;
  Ref<GameObject> dia_pause;
  Ref<GameObject> dia_success;
  Ref<GameObject> dia_failed;
  Ref<GameObject> fadePanel;
  Ref<GameObject> infoDia;
  Ref<Text> infoText;
  Ref<Text> enemyCount;
  Ref<Text> TimeText;
  Ref<Text> enemyCount1;
  Ref<Text> TimeText1;
  // Loading screen of the exit buttons.
  Ref<GameObject> loadingScreenBG;
  Ref<Image> fillImage;

  void awake() override;
  void start() override;
  void update() override;

  // `time` is accepted and not used: the dialog stays until OK.
  void ShowInfo(const std::string& t, float time);
  void BtnOk();
  void UpdateUIEnemyCount();
  // "mm:ss:hh" for `time` seconds, e.g. 125.5 -> "02:05:50", -0.5 -> "-01:00:-50".
  static std::string FormatTime(float time);
  void Dia_Success();
  void Dia_Failed();
  void Dia_Paused();
  void Btn_Paused() { Dia_Paused(); }
  void Btn_Resume();
  void ShowFadePanel();

  void Btn_MainMenu();
  void Btn_Restart();
  void Btn_Next();
  void BtnLevels();
  void LoadTheLevel(int a);

  float remainingTime() const { return timeVal; }

 private:
  void HideInfoDia();
  void setBothTexts(Ref<Text>& a, Ref<Text>& b, const std::string& text);
  float timeVal = 0;  ///< (s) left in the countdown
  std::shared_ptr<AsyncOperation> ao;
};

}  // namespace quench::game
