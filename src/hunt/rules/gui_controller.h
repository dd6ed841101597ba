// The level controller of a hunting scene: the hunt's end flags and clock, the result pay,
// the hunt's buttons and panels, and the pass that shows the result.
#pragma once
#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class GUI_Controller : public rt::Behaviour {
 public:
  // ---- Process-wide state of the hunt ----
  static bool gameover;        // the hunt is not running (briefing, pause, result)
  static bool timerstop;       // the kill target is reached; the clock is frozen
  static bool missionsuccess;  // the hunt is won
  static bool missionfailed;   // the hunt is lost
  static bool adstatus;        // the result of this scene has not been paid yet
  static int time_Limit;       // mission record: seconds allowed
  static std::string hint;     // mission record: the briefing's text

  // ---- Scene-set widgets and sounds ----
  rt::SoundClip* btnaudio = nullptr;
  rt::Object* timeraudio = nullptr;  // active while the last seconds tick
  rt::SoundClip* completesound = nullptr;
  rt::SoundClip* failedsound = nullptr;
  rt::Component* action = nullptr;  // the gun handler on this object (fetched, not set)
  rt::Object* PauseMenu = nullptr;
  rt::Object* MissionCom = nullptr;
  rt::Object* MissionFail = nullptr;
  rt::Object* AllMenu = nullptr;
  rt::Object* rewardTexts = nullptr;
  rt::Text* timeText = nullptr;
  rt::Text* headShots = nullptr;
  rt::Text* otherShots = nullptr;
  rt::Text* bonusShots = nullptr;
  rt::Text* totalShots = nullptr;
  rt::Text* totalEarned = nullptr;
  rt::Text* totalKill = nullptr;
  rt::Text* hintText = nullptr;

  // ---- State of this hunt ----
  bool start = true;  // the clock is not running
  int a = 0;          // clock origin: whole seconds of the game clock while start was true
  int timeCount = 0;  // seconds left
  int headbonus = 0;
  int otherbonus = 0;
  int bonus = 0;
  int total = 0;
  int earn = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnGUI() override;

  // The hunt runs (called by name 0.5 s after the start or resume button).
  void overmethod();
  // Stops the hunt: the menu frame shows, the clock stops, the rifle leaves its scope.
  void OnEndGame();
  // Stores `money` as the balance when it is more than the mirror holds.
  void earnings(int money);
  // Clears the shot count (no button calls it).
  void waittoshow();

  // ---- Buttons ----
  void StartBtn();
  void PasueBtn();
  void ResumeBtn();
  void ReStartBtn();
  void MainMenuBtn();
  void NextLevelBtn();

  static void Reflect(rt::ClassBuilder<GUI_Controller>& c);

 private:
  void PlaySound(rt::SoundClip* clip);
  void ShowInterstitial();
  void StartLoadingIndicator();
  void PayWon();
  void PayLost();
  void WritePayLabels();
  // Seconds the running clock counts down from: the full limit, or what was left at a pause.
  int CountdownFrom() const;
  int resumeFrom_ = -1;
  // The running clock has counted since the hunt last started. Until it has, timeCount holds
  // nothing of this run and the seconds left are all of CountdownFrom().
  bool counted_ = false;
  // The success panel has shown: leaving for the menu keeps the level won.
  bool won_ = false;
};
