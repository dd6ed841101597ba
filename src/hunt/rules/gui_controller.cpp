// The level controller of a hunting scene.
#include "hunt/rules/gui_controller.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "ads/admob_controller.h"
#include "hunt/rules/coins.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/level_progress.h"
#include "progress/missions.h"
#include "progress/saturating.h"

bool GUI_Controller::gameover = true;
bool GUI_Controller::timerstop = false;
bool GUI_Controller::missionsuccess = false;
bool GUI_Controller::missionfailed = false;
bool GUI_Controller::adstatus = false;
int GUI_Controller::time_Limit = 0;
std::string GUI_Controller::hint;
DINO_STATIC(GUI_Controller, gameover)
DINO_STATIC(GUI_Controller, timerstop)
DINO_STATIC(GUI_Controller, missionsuccess)
DINO_STATIC(GUI_Controller, missionfailed)
DINO_STATIC(GUI_Controller, adstatus)
DINO_STATIC_IN(GUI_Controller, time_Limit, 0, progress::kMaxMissionSeconds)
DINO_STATIC(GUI_Controller, hint)

void GUI_Controller::Reflect(rt::ClassBuilder<GUI_Controller>& c) {
  c.Field("btnaudio", &GUI_Controller::btnaudio);
  c.Required("timeraudio", &GUI_Controller::timeraudio);
  c.Field("completesound", &GUI_Controller::completesound);
  c.Field("failedsound", &GUI_Controller::failedsound);
  c.State("action", &GUI_Controller::action);
  c.Required("PauseMenu", &GUI_Controller::PauseMenu);
  c.Required("MissionCom", &GUI_Controller::MissionCom);
  c.Required("MissionFail", &GUI_Controller::MissionFail);
  c.Required("AllMenu", &GUI_Controller::AllMenu);
  c.Required("rewardTexts", &GUI_Controller::rewardTexts);
  c.Required("timeText", &GUI_Controller::timeText);
  c.Required("headShots", &GUI_Controller::headShots);
  c.Required("otherShots", &GUI_Controller::otherShots);
  c.Required("bonusShots", &GUI_Controller::bonusShots);
  c.Required("totalShots", &GUI_Controller::totalShots);
  c.Required("totalEarned", &GUI_Controller::totalEarned);
  c.Required("totalKill", &GUI_Controller::totalKill);
  c.Required("hintText", &GUI_Controller::hintText);
  c.State("start", &GUI_Controller::start);
  c.State("a", &GUI_Controller::a);
  c.State("timeCount", &GUI_Controller::timeCount);
  c.State("headbonus", &GUI_Controller::headbonus);
  c.State("otherbonus", &GUI_Controller::otherbonus);
  c.State("bonus", &GUI_Controller::bonus);
  c.State("total", &GUI_Controller::total);
  c.State("earn", &GUI_Controller::earn);
  c.Handler("overmethod", &GUI_Controller::overmethod);
  c.Handler("OnEndGame", &GUI_Controller::OnEndGame);
  c.Handler("earnings", &GUI_Controller::earnings);
  c.Handler("waittoshow", &GUI_Controller::waittoshow);
  c.Handler("StartBtn", &GUI_Controller::StartBtn);
  c.Handler("PasueBtn", &GUI_Controller::PasueBtn);
  c.Handler("ResumeBtn", &GUI_Controller::ResumeBtn);
  c.Handler("ReStartBtn", &GUI_Controller::ReStartBtn);
  c.Handler("MainMenuBtn", &GUI_Controller::MainMenuBtn);
  c.Handler("NextLevelBtn", &GUI_Controller::NextLevelBtn);
}
DINO_COMPONENT(GUI_Controller)

namespace {
// Whole seconds of the game clock, held to the int's range for any clock (one restored from a
// hand-made recording may be anything a double holds).
int ClockSeconds() {
  const double t = std::floor(rt::Time::time());
  if (!(t > INT_MIN)) return t < 0 ? INT_MIN : 0;  // also not a number
  return t < INT_MAX ? static_cast<int>(t) : INT_MAX;
}
bool EffectsOn() { return rt::Prefs::GetInt(keys::kFx) == 1; }
}  // namespace

void GUI_Controller::Awake() {
  // The level start: before any creation callback that runs before first frames.
  headbonus = otherbonus = bonus = total = 0;
  timerstop = false;
  start = true;
  gameover = true;
  rt::Time::SetTimeScale(1);
  adstatus = true;
  missionfailed = false;
  missionsuccess = false;
  MissionFail->SetActive(false);
  MissionCom->SetActive(false);
  AllMenu->SetActive(false);
}

void GUI_Controller::Start() {
  action = gameObject().GetComponent("GunHanddle");
  earn = 0;
  hintText->text = hint;
  // The stag's level and its completed-levels count, as plain numbers, one line each: what a
  // player's log shows of their progress when a hunt begins.
  rt::Log::Info(std::to_string(rt::Prefs::GetInt(keys::kStagLevel)));
  rt::Log::Info(std::to_string(rt::Prefs::GetInt(keys::kStagLevelCompleted)));
}

void GUI_Controller::Update() {
  if (start) {
    a = ClockSeconds();
    counted_ = false;
    return;
  }
  if (!gameover && !timerstop) {
    timeCount = progress::ClampToInt(std::int64_t{CountdownFrom()} - (std::int64_t{ClockSeconds()} - a));
    counted_ = true;
  }
  if (timeCount <= 0) missionfailed = true;
  if (EffectsOn()) timeraudio->SetActive(!gameover && timeCount >= 0 && timeCount <= 4);
  timeText->text = std::to_string(timeCount);
}

int GUI_Controller::CountdownFrom() const { return resumeFrom_ >= 0 ? resumeFrom_ : time_Limit; }

void GUI_Controller::FixedUpdate() { totalKill->text = std::to_string(VuvureCounter::totalanimals); }

void GUI_Controller::overmethod() {
  start = false;
  gameover = false;
}

void GUI_Controller::OnEndGame() {
  AllMenu->SetActive(true);
  timerstop = false;
  start = true;
  gameover = true;
  gameObject().SendMessage("diszoom");
}

void GUI_Controller::earnings(int money) {
  if (Coins::earning < money) rt::Prefs::SetInt(keys::kEarnings, money);
}

void GUI_Controller::waittoshow() { FPSInputController::firecount = 0; }

void GUI_Controller::OnGUI() {
  if (start) return;
  if (missionsuccess) {
    OnEndGame();
    won_ = true;
    MissionCom->SetActive(true);
    rewardTexts->SetActive(true);
    if (adstatus) {
      PlaySound(completesound);
      PayWon();
      adstatus = false;
    }
    WritePayLabels();
    ShowInterstitial();
  }
  if (missionfailed) {
    OnEndGame();
    MissionFail->SetActive(true);
    rewardTexts->SetActive(true);
    if (adstatus) {
      PayLost();
      PlaySound(failedsound);
      adstatus = false;
      rt::Log::Info("gamefail admob");
    }
    WritePayLabels();
    ShowInterstitial();
  }
}

void GUI_Controller::PlaySound(rt::SoundClip* clip) {
  // Every sound of the hunt's screen is a one-shot on this object's source, with effects on.
  if (!EffectsOn()) return;
  if (auto* source = GetComponent<rt::AudioSource>()) source->PlayOneShot(clip);
}

void GUI_Controller::ShowInterstitial() { AdmobController::Instance()->ShowInterstitial(); }

void GUI_Controller::StartLoadingIndicator() {
  rt::Device::SetActivityIndicatorStyle(rt::IndicatorStyle::Small);
  rt::Device::StartActivityIndicator();
}

// The pay saturates at the int's limits: the stored balance it adds to may be at its top, and
// a wrapped sum would show a negative balance and pay nothing.
void GUI_Controller::PayWon() {
  using progress::SaturatingAdd;
  using progress::SaturatingMul;
  headbonus = SaturatingMul(50, VuvureCounter::headshoots);
  otherbonus = SaturatingMul(25, SaturatingAdd(VuvureCounter::killedanimals, VuvureCounter::bodyshoots));
  bonus = SaturatingMul(10, timeCount);
  total = SaturatingAdd(SaturatingAdd(headbonus, otherbonus), bonus);
  earn = SaturatingAdd(total, Coins::earning);
  earnings(earn);
}

void GUI_Controller::PayLost() {
  using progress::SaturatingAdd;
  using progress::SaturatingMul;
  bonus = SaturatingMul(10, timeCount);
  total = SaturatingAdd(SaturatingMul(50, VuvureCounter::killedanimals), bonus);
  earn = SaturatingAdd(total, Coins::earning);
  earnings(earn);
}

void GUI_Controller::WritePayLabels() {
  headShots->text = "HeadShots = " + std::to_string(headbonus);
  otherShots->text = "  OtherShots = " + std::to_string(otherbonus);
  bonusShots->text = "   Bonus = " + std::to_string(bonus);
  totalShots->text = "  TotalShots = " + std::to_string(total);
  totalEarned->text = "TotalEarned = " + std::to_string(earn);
}

// ---- Buttons ----

void GUI_Controller::StartBtn() { Invoke("overmethod", 0.5f); }

void GUI_Controller::PasueBtn() {
  // The clock goes on from the seconds left when the hunt resumes, not from the full limit.
  // A pause before the clock's first count (the frame after the start delay ends) keeps
  // all of them.
  if (!start) resumeFrom_ = counted_ ? timeCount : CountdownFrom();
  PauseMenu->SetActive(true);
  AllMenu->SetActive(true);
  rewardTexts->SetActive(false);
  PlaySound(btnaudio);
  rt::Time::SetTimeScale(0);
  OnEndGame();
}

void GUI_Controller::ResumeBtn() {
  PauseMenu->SetActive(false);
  AllMenu->SetActive(false);
  PlaySound(btnaudio);
  rt::Time::SetTimeScale(1);
  Invoke("overmethod", 0.5f);
}

void GUI_Controller::ReStartBtn() {
  PlaySound(btnaudio);
  StartLoadingIndicator();
  rt::SceneManager::LoadScene(rt::SceneManager::ActiveSceneName());
}

void GUI_Controller::MainMenuBtn() {
  // A won hunt counts however the player leaves it: the same rule as the next-level button.
  if (won_) progress::CompleteSelectedLevel();
  rt::Time::SetTimeScale(1);
  PauseMenu->SetActive(false);
  AllMenu->SetActive(false);
  PlaySound(btnaudio);
  rt::SceneManager::LoadScene("MainMenu");
  rt::Prefs::SetInt(keys::kLevelCanvas, 0);
}

void GUI_Controller::NextLevelBtn() {
  PlaySound(btnaudio);
  progress::CompleteSelectedLevel();
  rt::Prefs::SetInt(keys::kLevelCanvas, 1);
  rt::SceneManager::LoadScene("MainMenu");
}
