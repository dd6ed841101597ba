// Every shipped scene's ambience (a looping sound that is not the music and starts with its
// object) follows the effects switch: a waterSound or bgmusic switches it, and with "FX" off it
// is silent, with "FX" 1 it sounds.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/bgmusic.h"
#include "menus/water_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

namespace {

// The sources that play by themselves from the scene's start and go on: ambience.
std::vector<rt::AudioSource*> Ambience(rt::Engine& engine) {
  std::vector<rt::AudioSource*> out;
  for (rt::Object* o : engine.AllObjects(true))
    for (rt::AudioSource* source : o->GetComponents<rt::AudioSource>())
      if (source->loop && !source->music && source->clip && source->playOnAwake && o->activeInHierarchy())
        out.push_back(source);
  return out;
}

bool Switched(rt::Engine& engine, const rt::AudioSource* source) {
  for (const waterSound* w : engine.FindObjectsOfType<waterSound>())
    if (w->source == source) return true;
  return source->GetComponent<bgmusic>() != nullptr;
}

TEST(Ambience, EveryShippedSceneSwitchesItsAmbienceByTheEffectsKey) {
  rt::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() / ("dinoscope-ambience-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  rt::GameHost host({dir, {}});
  rt::Engine& engine = host.engine();
  const std::vector<std::string> scenes = engine.SceneNames();
  ASSERT_GE(scenes.size(), 7u);  // the menu and the six hunting levels at least
  int ambiences = 0;
  for (const std::string& scene : scenes) {
    for (int fx : {0, 1}) {
      SCOPED_TRACE(scene + " with FX " + std::to_string(fx));
      rt::Prefs::SetInt(keys::kFx, fx);
      ASSERT_TRUE(engine.LoadSceneNow(scene)) << engine.lastLoadError();
      engine.Frame(1.0f / 60);
      engine.Frame(1.0f / 60);
      for (rt::AudioSource* source : Ambience(engine)) {
        const std::string path = source->gameObject().path();
        EXPECT_TRUE(Switched(engine, source)) << path << " plays whatever the effects key holds";
        EXPECT_EQ(source->isPlaying(), fx == 1) << path;
        if (fx == 1) ++ambiences;
      }
    }
  }
  EXPECT_GE(ambiences, 8);  // the wind of each level, Mirror Lake's water, the demo's spring
  host.Quit();
  std::filesystem::remove_all(dir);
}

}  // namespace
