// The loading cover over the main menu: up for a few seconds of frame time, its bar filling
// over that time, then hidden; gone at once when the player comes back from a hunt to pick the
// next level.
#pragma once
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class SplashScreen : public rt::Behaviour {
 public:
  int SplashTimeOut = 6;              // seconds the cover stays up
  float timing = 0;                   // seconds counted so far
  bool isFade = false;                // the count runs
  rt::Object* loadingMenu = nullptr;  // the cover: logo and loading picture
  rt::Image* loadingBar = nullptr;    // the cover's bar: filled by the share of the time gone

  void Start() override;
  void Update() override;
  // Hides the cover; no scene is loaded.
  void LoadNextLevel();

  static void Reflect(rt::ClassBuilder<SplashScreen>& c);
};
