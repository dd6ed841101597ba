// A scene of wolves, bears or the lion for their tests: a fixture file loaded into an engine
// with every service, the hunt running, stepped at 60 frames per second.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hunt/gui_controller.h"
#include "hunt/hit_zones.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_service.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"

namespace predator_test {

constexpr float kDt = 1.0f / 60.0f;

class PredatorScene {
 public:
  // `before` runs after the statics are reset and before the scene is built.
  explicit PredatorScene(const std::string& fixture, const std::function<void()>& before = {}) {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    rt::Statics::ResetAll();
    rt::Prefs::SetStore(&store);
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    rt::ServiceRegistry::InstallAll(engine);
    rt::Random::Seed(0);
    GUI_Controller::gameover = false;  // the hunt runs unless a test stops it
    if (before) before();
    std::string error;
    bool loaded = rt::LoadSceneFileNow(engine, DINO_SOURCE_DIR "/tests/scenarios/fixtures/" + fixture, &error);
    EXPECT_TRUE(loaded) << error;
  }
  ~PredatorScene() { rt::Prefs::SetStore(nullptr); }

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
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) ADD_FAILURE() << "no such component on " << path;
    return *c;
  }
  // A reflected field of a component, its own state included.
  template <class V>
  V& Field(rt::Component& c, const std::string& name) {
    const rt::FieldInfo* f = c.classInfo().FindField(name);
    if (!f) ADD_FAILURE() << "no field " << name;
    return *static_cast<V*>(f->address(c));
  }
  rt::Vector3 Position(const std::string& path) { return Obj(path).transform().position(); }
  void Place(const std::string& path, rt::Vector3 p) { Obj(path).transform().SetPosition(p); }
  std::string Clip(const std::string& path) { return Get<rt::ClipPlayer>(path).playingClip(); }
  int Heard(const std::string& clip) { return engine.GetService<rt::AudioService>()->HeardCount(clip); }
  bool ColliderOn(const std::string& path) { return Get<rt::Collider>(path).enabled(); }

  // A bullet's strike on the zone on `path`, as the kit hands it to the zone's receiver.
  template <class Zone>
  void Strike(const std::string& path) {
    rt::RaycastHit hit;
    hit.object = &Obj(path);
    hit.collider = hit.object->GetComponent<rt::Collider>();
    hit.point = hit.object->transform().position();
    Get<Zone>(path).OnHit(hit, nullptr);
  }

  rt::MemoryPrefStore store;
  rt::Engine engine;
};

// x and z of a point: the ground snapping changes only the height.
inline bool SameGroundSpot(rt::Vector3 a, rt::Vector3 b) { return a.x == b.x && a.z == b.z; }

}  // namespace predator_test
