// A creature scene for the stag, rabbit and boar tests: a fixture file loaded into an engine
// with every service, stepped at 60 frames per second, with access to the controllers' state.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hunt/rules/gui_controller.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_service.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"

namespace creature_test {

constexpr float kDt = 1.0f / 60.0f;

class CreatureScene {
 public:
  // `before` runs after the statics are reset and before the scene is built (creation callbacks).
  explicit CreatureScene(const std::string& fixture, const std::function<void()>& before = {}) {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    rt::Statics::ResetAll();
    rt::Prefs::SetStore(&store);
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    rt::GameHost::InstallServices(engine);
    GUI_Controller::gameover = false;  // the hunt runs unless a test freezes it
    if (before) before();
    std::string error;
    loaded = rt::LoadSceneFileNow(engine, DINO_SOURCE_DIR "/tests/scenarios/fixtures/" + fixture, &error);
    EXPECT_TRUE(loaded) << error;
  }
  ~CreatureScene() { rt::Prefs::SetStore(nullptr); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Runs frames until `done` holds after one; returns how many ran, or -1 after `limit`.
  int Until(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 1; i <= limit; ++i) {
      engine.Frame(kDt);
      if (done()) return i;
    }
    return -1;
  }

  rt::Object& Obj(const std::string& path) {
    rt::Object* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // A reflected field of a component, state fields included.
  template <class V>
  V& Field(rt::Component& c, const std::string& name) {
    const rt::FieldInfo* f = c.classInfo().FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *static_cast<V*>(f->address(c));
  }
  rt::Vector3 Position(const std::string& path) { return Obj(path).transform().position(); }
  std::string Clip(const std::string& path) { return Get<rt::ClipPlayer>(path).playingClip(); }
  int Heard(const std::string& clip) { return engine.GetService<rt::AudioService>()->HeardCount(clip); }

  rt::MemoryPrefStore store;
  rt::Engine engine;
  bool loaded = false;
};

}  // namespace creature_test
