/*
 * Carries the mission's screen from briefing to exit. start shows the objective and the full time,
 * and the countdown holds until BtnOk raises onLoadLevelData and sets isGameStarted; update then
 * counts down and fails the mission at zero. The pause and failure dialogs stop game time through
 * timeScale, and the exit buttons all go through LoadTheLevel. The kill count and the started and
 * over flags are shared with the mission controller through GameConstants.
 */
#include "game/mission/UIScript.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/menus/SceneLoading.h"
#include "game/mission/LevelLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(UIScript) {
  type.field("btn_pause", &UIScript::btn_pause);
  type.field("dia_pause", &UIScript::dia_pause);
  type.field("dia_success", &UIScript::dia_success);
  type.field("dia_failed", &UIScript::dia_failed);
  type.field("fadePanel", &UIScript::fadePanel);
  type.field("infoDia", &UIScript::infoDia);
  type.field("infoText", &UIScript::infoText);
  type.field("enemyCount", &UIScript::enemyCount);
  type.field("TimeText", &UIScript::TimeText);
  type.field("enemyCount1", &UIScript::enemyCount1);
  type.field("TimeText1", &UIScript::TimeText1);
  type.field("loadingScreenBG", &UIScript::loadingScreenBG);
  type.field("fillImage", &UIScript::fillImage);
  type.method("BtnOk", &UIScript::BtnOk);
  type.method("UpdateUIEnemyCount", &UIScript::UpdateUIEnemyCount);
  type.method("Dia_Success", &UIScript::Dia_Success);
  type.method("Dia_Failed", &UIScript::Dia_Failed);
  type.method("Dia_Paused", &UIScript::Dia_Paused);
  type.method("Btn_Paused", &UIScript::Btn_Paused);
  type.method("Btn_Resume", &UIScript::Btn_Resume);
  type.method("ShowFadePanel", &UIScript::ShowFadePanel);
  type.method("Btn_MainMenu", &UIScript::Btn_MainMenu);
  type.method("Btn_Restart", &UIScript::Btn_Restart);
  type.method("Btn_Next", &UIScript::Btn_Next);
  type.method("BtnLevels", &UIScript::BtnLevels);
  type.method("LoadTheLevel", &UIScript::LoadTheLevel);
}

namespace {
// Two digits at least, the sign before the digits: 5 -> "05", -2 -> "-02", -50 -> "-50".
std::string twoDigits(int n) {
  // The sign is written apart because the width would count it: "%02d" prints -2 as "-2". Sixteen
  // bytes hold a sign, ten digits and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, n < 0 ? "-%02d" : "%02d", n < 0 ? -n : n);
  return buf;
}
}  // namespace

void UIScript::awake() {
  instanse = this;
  setActive(loadingScreenBG, false);
}

void UIScript::start() {
  // Dia_Failed and Dia_Paused set timeScale to 0, so the mission sets its own running clock
  // however the last one ended.
  world().time().timeScale = 1;
  UpdateUIEnemyCount();
  const LevelRow row = GameConstants::currentLevelRow();
  timeVal = row.TimeForLevels;
  // The briefing already shows the time the mission gives, though the countdown holds.
  setBothTexts(TimeText, TimeText1, FormatTime(timeVal));
  ShowInfo(*row.objectiveString, 0);
}

void UIScript::update() {
  if (!GameConstants::isGameStarted) return;
  timeVal -= world().time().deltaTime;
  setBothTexts(TimeText, TimeText1, FormatTime(timeVal));
  // The flag makes this happen once. If the player's death has already set it, the countdown may
  // pass zero without a dialog from here; the death routine opens it after its wait.
  if (timeVal <= 0 && !GameConstants::isGameOver) {
    Log::info("donee");
    GameConstants::isGameOver = true;
    Dia_Failed();
  }
}

void UIScript::ShowInfo(const std::string& t, float /*time*/) {
  if (Text* text = infoText.get()) text->text = t;
  setActive(infoDia, true);
}

void UIScript::BtnOk() {
  world().time().timeScale = 1;
  HideInfoDia();
  // Only the briefing's OK loads the level. The same dialog carries the objectives' later
  // messages, and loading the level again would put the player back at the spawn point.
  if (GameConstants::isGameStarted) return;
  // Without a subscriber the mission does not count as started, so the countdown keeps holding and
  // a later OK tries again. The handlers run before the flag is set.
  if (onLoadLevelData.handlerCount() > 0) {
    onLoadLevelData.raise();
    GameConstants::isGameStarted = true;
  }
}

void UIScript::HideInfoDia() { setActive(infoDia, false); }

void UIScript::UpdateUIEnemyCount() {
  std::string text = std::to_string(GameConstants::enemyKillCount) + " / " +
                     std::to_string(GameConstants::currentLevelRow().enemyCount);
  setBothTexts(enemyCount, enemyCount1, text);
}

std::string UIScript::FormatTime(float time) {
  // Single precision and 32-bit integers throughout, remainders taking the dividend's sign.
  const int minutes = static_cast<int>(std::floor(time / 60.0f));
  // Minutes are floored, but these casts cut toward zero. For -0.5 s the minute is -1, the seconds
  // are 0 and the hundredths are -50 % 100 = -50. For 125.5 s they are 2, 125 % 60 = 5 and 12550 %
  // 100 = 50.
  const int seconds = static_cast<int>(time) % 60;
  const int hundredths = static_cast<int>(time * 100.0f) % 100;
  return twoDigits(minutes) + ":" + twoDigits(seconds) + ":" + twoDigits(hundredths);
}

// Completion and reward are recorded when the dialog opens, not when a button is pressed. Game
// time keeps running, unlike in Dia_Failed, and the active dialog is what the controller's death
// routine checks before it fails the mission.
void UIScript::Dia_Success() {
  recordLevelCompleted(world().settings(), GameConstants::currentLevel);
  setActive(btn_pause, false);
  setActive(dia_success, true);
  addReward(world().settings(), GameConstants::currentLevel);
}

// The countdown and the death routine both set isGameOver before they call this. With timeScale at
// 0 the countdown stands still behind the dialog.
void UIScript::Dia_Failed() {
  world().time().timeScale = 0;
  setActive(dia_failed, true);
}

void UIScript::Dia_Paused() {
  world().time().timeScale = 0;
  setActive(dia_pause, true);
}

void UIScript::Btn_Resume() {
  world().time().timeScale = 1;
  setActive(dia_pause, false);
}

void UIScript::ShowFadePanel() { setActive(fadePanel, true); }

void UIScript::Btn_MainMenu() { LoadTheLevel(1); }

namespace {
// Asked before the load starts, so the ad opens over the loading screen. A run without the
// manager (a mission started on its own) still leaves the mission.
void askForAnAd() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAlternateAd();
}
}  // namespace

void UIScript::Btn_Restart() {
  askForAnAd();
  // A failed or paused mission has left timeScale at 0, so the clock is set running before the
  // load.
  world().time().timeScale = 1;
  LoadTheLevel(1);
}

// Passes the same target as the restart and leaves currentLevel alone, so the next mission is not
// chosen here.
void UIScript::Btn_Next() {
  askForAnAd();
  world().time().timeScale = 1;
  LoadTheLevel(1);
}

void UIScript::BtnLevels() {
  askForAnAd();
  LoadTheLevel(1);
}

// An unset loading screen or bar is skipped and the load starts all the same.
void UIScript::LoadTheLevel(int a) {
  setActive(loadingScreenBG, true);
  if (Image* bar = fillImage.get()) bar->gameObject().setActive(true);
  startRoutine(LoadLevelWithRealProgressBar(world(), a, fillImage, ao));
}

// Either text may be unset, so a HUD with only one of the pair works too.
void UIScript::setBothTexts(Ref<Text>& a, Ref<Text>& b, const std::string& text) {
  if (Text* t = a.get()) t->text = text;
  if (Text* t = b.get()) t->text = text;
}

}  // namespace quench::game
