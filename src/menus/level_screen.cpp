// The level screens' shared locks and level buttons.
#include "menus/level_screen.h"

#include <string>

#include "hunt/rules/mission_start.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/level_progress.h"
#include "progress/missions.h"

// Locks a quarry's level screen and starts its missions. StartScreen has to run before OpenLevels:
// it loads completedlevels and shows covers 2 to 8, which OpenLevels leaves up when nothing is
// cleared.
void LevelScreen::StartScreen() {
  if (const auto quarry = keys::QuarryKeysFor(quarry_)) completedlevels = rt::Prefs::GetInt(quarry->completed);
  for (rt::Object* cover : {Level2, Level3, Level4, Level5, Level6, Level7, Level8}) cover->SetActive(true);
}

void LevelScreen::OpenLevels() {
  if (completedlevels <= 0) return;
  rt::Object* covers[] = {Level2, Level3, Level4, Level5, Level6, Level7, Level8};
  // The array begins at level 2, so level n is at n - 2: level 8 is covers[6].
  for (int n = 2; n <= keys::kLevelCount; ++n) covers[n - 2]->SetActive(!progress::IsLevelOpenWith(completedlevels, n));
}

void LevelScreen::StartLevel(int number) {
  const progress::Mission* mission = progress::FindMission(quarry_, number);
  // A number without a mission for this quarry records nothing and loads nothing.
  if (!mission) return;
  hunt::StartMission(*mission);
  if (mission->indicator) {
    rt::Device::SetActivityIndicatorStyle(rt::IndicatorStyle::Small);
    rt::Device::StartActivityIndicator();
  }
  rt::SceneManager::LoadScene(std::string(mission->scene));
}
