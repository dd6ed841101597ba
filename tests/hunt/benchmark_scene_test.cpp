// The benchmark hunting scene: a kilometre of ground, its 3,000 scenery items, 30 creatures of
// four kinds that walk their routes on the ground from the first frame, the rig and the HUD;
// and the hunt it keeps running stands again once the scene is gone.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "hunt/rules/gui_controller.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/kit/fps_camera.h"
#include "platform/look/scenery.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/canvas.h"

namespace {

TEST(BenchmarkScene, ItsCreaturesWalkTheirRoutesOnTheGroundInFrontOfTheRig) {
  rt::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() / ("dinoscope-benchmark-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    rt::GameHost host({dir, {}});
    rt::Engine& engine = host.engine();
    ASSERT_TRUE(engine.LoadSceneNow("Benchmark"));

    auto* ground = rt::Terrain::activeTerrain();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->size.x, 1000);
    EXPECT_EQ(ground->size.z, 1000);
    // Every item of the recipes finds its spot (one that finds none is left out).
    const rt::Vector3 corner = ground->transform().position();
    const rt::SceneryGround land{[ground](float x, float z) {
                                   return ground->SampleHeight({x, 0, z});
                                 },
                                 [ground](float x, float z) {
                                   return ground->SampleNormal({x, 0, z});
                                 },
                                 corner.x,
                                 corner.z,
                                 corner.x + ground->size.x,
                                 corner.z + ground->size.z};
    std::size_t items = 0;
    for (const char* path : {"Forest", "Thickets", "Meadow"})
      items += rt::PlaceScenery(engine.FindPath(path)->GetComponent<rt::Scenery>()->Recipe(), land).size();
    EXPECT_EQ(items, 3000u);

    FPSCamera* camera = FPSCamera::Active(&engine);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(engine.FindPath("Canvas")->GetComponent<rt::Canvas>(), nullptr);
    const rt::Transform& eye = camera->transform();

    rt::Transform* routes = &engine.FindPath("Routes")->transform();
    ASSERT_EQ(routes->childCount(), 30);
    std::vector<rt::Object*> herd;
    std::vector<rt::Vector3> from;
    std::set<const rt::Model*> models;
    for (int i = 0; i < routes->childCount(); ++i) {
      rt::Object* creature = engine.FindPath(routes->GetChild(i)->gameObject().name());
      ASSERT_NE(creature, nullptr) << routes->GetChild(i)->gameObject().name();
      herd.push_back(creature);
      models.insert(creature->GetComponent<rt::ClipPlayer>()->model);
      // In front of the rig, within the view's sides (60° high at 16:9 is 45° either side).
      const rt::Vector3 to = creature->transform().position() - eye.position();
      const float ahead = rt::Vector3::Dot(to, eye.forward()), aside = std::fabs(rt::Vector3::Dot(to, eye.right()));
      EXPECT_GT(ahead, 20) << creature->name();
      EXPECT_LT(aside, ahead) << creature->name();
    }
    EXPECT_EQ(models.size(), 4u);

    for (rt::Object* c : herd) from.push_back(c->transform().position());
    for (int f = 0; f < 120; ++f) engine.Frame(1.0f / 60.0f);
    for (std::size_t i = 0; i < herd.size(); ++i) {
      const rt::Vector3 p = herd[i]->transform().position();
      EXPECT_GT(rt::Vector3::Distance({p.x, 0, p.z}, {from[i].x, 0, from[i].z}), 3)
          << herd[i]->name() << " stood still";
      // On the ground (the raptors' objects stand 2.2 m above it, their bodies hung below), as
      // snapped before this frame's step.
      const float above = p.y - ground->SampleHeight(p);
      EXPECT_TRUE(std::fabs(above) < 0.05f || std::fabs(above - 2.2f) < 0.05f) << herd[i]->name() << ": " << above;
    }
    EXPECT_FALSE(GUI_Controller::gameover);
    host.Quit();
    EXPECT_TRUE(GUI_Controller::gameover);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
