// Leaving and returning to the game: the audio pause and the game's hooks.
#include "platform/host/app_pause.h"
#include "platform/core/engine.h"

#include <vector>

#include "platform/audio/audio_service.h"
#include "platform/prefs/prefs.h"

namespace rt {
namespace {

struct NamedHook {
  std::string name;
  AppPause::Hook hook;
};
std::vector<NamedHook>& Hooks() {
  static std::vector<NamedHook> hooks;
  return hooks;
}
// Whether the player of an engine is away: kept on the engine, so it goes with it.
struct AwayState : Service {
  bool away = false;
};
AwayState& StateOf(Engine& engine) {
  if (auto* s = engine.GetService<AwayState>()) return *s;
  return *engine.AddService<AwayState>();
}

}  // namespace

bool AppPause::Register(std::string name, Hook hook) {
  Hooks().push_back({std::move(name), std::move(hook)});
  return true;
}

bool AppPause::away(const Engine& engine) {
  const auto* s = engine.GetService<AwayState>();
  return s && s->away;
}

void AppPause::Leave(Engine& engine) {
  // First: a phone may kill a game in the background at any moment, and the pause need not
  // finish before it does.
  Prefs::Flush();
  AwayState& state = StateOf(engine);
  if (state.away) return;
  state.away = true;
  if (auto* audio = engine.GetService<AudioService>()) audio->SetPaused(true);
  for (const auto& h : Hooks()) h.hook(engine);
}

void AppPause::Return(Engine& engine) {
  AwayState& state = StateOf(engine);
  if (!state.away) return;
  state.away = false;
  if (auto* audio = engine.GetService<AudioService>()) audio->SetPaused(false);
}

}  // namespace rt
