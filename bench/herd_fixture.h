// The herd the creature benchmarks time: 10,000 stags walking their square routes on a 1 km
// terrain, headless, each with its clip player, audio source and two hit zones.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatures/stag_controller.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/model.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

namespace herdbench {

inline constexpr int kStags = 10000;
inline constexpr float kDt = 1.0f / 60.0f;

struct Herd {
  rt::Engine engine;
  std::vector<rt::Transform*> points;
  explicit Herd(float warmUpSeconds) {
    rt::Log::SetEcho(false);
    GUI_Controller::gameover = false;
    FPSInputController::firestatus = false;
    auto model = std::make_unique<rt::Model>();
    std::string error;
    if (!rt::LoadModelFile(DINO_SOURCE_DIR "/assets/models/StagStegosaurus.json", *model, &error))
      throw std::runtime_error(error);
    model->SetName("StagStegosaurus");
    auto* stegosaurus = static_cast<rt::Model*>(engine.AddAsset(std::move(model)));
    engine.RegisterScene("Valley", [this, stegosaurus] {
      return std::make_unique<rt::FunctionSceneSource>([this, stegosaurus](rt::Engine& e, rt::Scene&) {
        rt::Object* ground = e.CreateObject("Ground");
        ground->transform().SetPosition({-500, 0, -500});
        auto* terrain = ground->AddComponent<rt::Terrain>();
        terrain->size = {1000, 60, 1000};
        terrain->resolution = 513;
        terrain->seed = 11;
        terrain->baseHeight = 20;
        terrain->octaves = {{0.004f, 12}, {0.02f, 2}};
        rt::Random::Seed(5);
        for (int i = 0; i < kStags; ++i) Build(e, i, *stegosaurus);
      });
    });
    engine.LoadSceneNow("Valley");
    // Waypoints stand on the ground, as a level's do.
    rt::Terrain* terrain = rt::Terrain::activeTerrain();
    for (rt::Transform* p : points) {
      rt::Vector3 at = p->position();
      at.y = terrain->SampleHeight(at);
      p->SetPosition(at);
    }
    // Run until the herd is spread over its routes: some walking, some waiting at a waypoint.
    for (int f = 0; f < static_cast<int>(warmUpSeconds / kDt); ++f) engine.Frame(kDt);
  }

  // A stag with its clip player, audio source and two hit zones, on a square route of its
  // own somewhere in the valley, starting a random way short of its first waypoint.
  void Build(rt::Engine& e, int i, rt::Model& model) {
    const std::string n = std::to_string(i);
    rt::Vector3 centre{rt::Random::Range(-450.0f, 450.0f), 0, rt::Random::Range(-450.0f, 450.0f)};
    float side = rt::Random::Range(15.0f, 40.0f);
    auto point = [&](const std::string& name, float x, float z) {
      rt::Object* o = e.CreateObject(name + n);
      o->transform().SetPosition(centre + rt::Vector3{x, 0, z});
      points.push_back(&o->transform());
      return &o->transform();
    };
    rt::Object* stag = e.CreateObject("Stag" + n);
    stag->transform().SetPosition(centre + rt::Vector3{0, 0, -rt::Random::Range(4.0f, 40.0f)});
    rt::Object* body = e.CreateObject("Body", stag);
    rt::Object* head = e.CreateObject("Head", body);
    auto* clips = stag->AddComponent<rt::ClipPlayer>();
    clips->model = &model;
    stag->AddComponent<rt::AudioSource>()->playOnAwake = false;
    auto* c = stag->AddComponent<Stag_Controller>();
    c->starttarget = point("S", 0, 0);
    c->target2 = point("T2", side, 0);
    c->target3 = point("T3", side, side);
    c->target4 = point("T4", 0, side);
    c->runpoint1 = point("R1", -side, 0);
    c->runpoint2 = point("R2", -2 * side, 0);
    c->runpoint3 = point("R3", -3 * side, 0);
    c->myTransform = &stag->transform();
    c->bodyhit = body->AddComponent<Hit_Body>();
    c->headhit = head->AddComponent<Hit_Head>();
  }
};

}  // namespace herdbench
