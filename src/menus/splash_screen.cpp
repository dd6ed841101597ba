// The main menu's loading cover.
#include "menus/splash_screen.h"

#include <algorithm>

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

void SplashScreen::Reflect(rt::ClassBuilder<SplashScreen>& c) {
  c.Field("SplashTimeOut", &SplashScreen::SplashTimeOut, rt::Range(0, 1e6));
  c.Required("loadingMenu", &SplashScreen::loadingMenu);
  c.Field("loadingBar", &SplashScreen::loadingBar);
  c.State("timing", &SplashScreen::timing);
  c.State("isFade", &SplashScreen::isFade);
  c.Handler("LoadNextLevel", &SplashScreen::LoadNextLevel);
}
DINO_COMPONENT(SplashScreen)

void SplashScreen::Start() {
  isFade = true;
  // Back from a won hunt to choose the next level: the level canvas shows at once. The count
  // still runs and hides the cover again at its end.
  if (rt::Prefs::GetInt(keys::kLevelCanvas) == 1) loadingMenu->SetActive(false);
}

void SplashScreen::Update() {
  if (!isFade) return;
  timing += rt::Time::deltaTime();
  if (loadingBar)
    loadingBar->SetFillAmount(SplashTimeOut > 0 ? std::min(timing / static_cast<float>(SplashTimeOut), 1.0f) : 1.0f);
  if (timing >= static_cast<float>(SplashTimeOut)) {
    LoadNextLevel();
    isFade = false;
    timing = 0;
  }
}

void SplashScreen::LoadNextLevel() { loadingMenu->SetActive(false); }
