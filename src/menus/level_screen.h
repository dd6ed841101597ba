// What the four quarries' level screens share: the lock covers of levels 2 … 8, opened by the
// quarry's cleared levels, and the eight level buttons, each starting its mission.
#pragma once
#include "platform/core/runtime.h"

class LevelScreen : public rt::Behaviour {
 public:
  int completedlevels = 0;       // the quarry's completed-levels key, read at start
  rt::Object* Level2 = nullptr;  // the lock cover over level 2's button; shown means locked
  rt::Object* Level3 = nullptr;
  rt::Object* Level4 = nullptr;
  rt::Object* Level5 = nullptr;
  rt::Object* Level6 = nullptr;
  rt::Object* Level7 = nullptr;
  rt::Object* Level8 = nullptr;

  // The level buttons: level N writes the level keys and the mission record, starts the small
  // activity indicator (all but the Stegosaurus's first level) and loads the level's scene.
  void lvel1() { StartLevel(1); }
  void lvel2() { StartLevel(2); }
  void lvel3() { StartLevel(3); }
  void lvel4() { StartLevel(4); }
  void lvel5() { StartLevel(5); }
  void lvel6() { StartLevel(6); }
  void lvel7() { StartLevel(7); }
  void lvel8() { StartLevel(8); }

 protected:
  explicit LevelScreen(int quarry) : quarry_(quarry) {}
  // Reads the cleared levels and shows every cover; the screen's check then opens levels.
  void StartScreen();
  // Hides the cover of each level that is open: level N once completedlevels >= N - 1.
  void OpenLevels();
  void StartLevel(int number);

  template <class T>
  static void ReflectScreen(rt::ClassBuilder<T>& c) {
    c.State("completedlevels", &LevelScreen::completedlevels);
    c.Required("Level2", &LevelScreen::Level2);
    c.Required("Level3", &LevelScreen::Level3);
    c.Required("Level4", &LevelScreen::Level4);
    c.Required("Level5", &LevelScreen::Level5);
    c.Required("Level6", &LevelScreen::Level6);
    c.Required("Level7", &LevelScreen::Level7);
    c.Required("Level8", &LevelScreen::Level8);
    c.Handler("lvel1", &LevelScreen::lvel1);
    c.Handler("lvel2", &LevelScreen::lvel2);
    c.Handler("lvel3", &LevelScreen::lvel3);
    c.Handler("lvel4", &LevelScreen::lvel4);
    c.Handler("lvel5", &LevelScreen::lvel5);
    c.Handler("lvel6", &LevelScreen::lvel6);
    c.Handler("lvel7", &LevelScreen::lvel7);
    c.Handler("lvel8", &LevelScreen::lvel8);
  }

 private:
  int quarry_;  // keys::Quarry code
};
