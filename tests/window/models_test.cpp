// Creatures and the rig on screen: dinosaurs drawn in their colours where they stand, culled
// when behind the eye and still drawn as dead bodies; the rifle in the lower right; the scope
// dark round a lit view of a creature with its reticle; a shot's flash and the puffs where it
// strikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/kit_service.h"
#include "platform/kit/rifle_profile.h"
#include "platform/render/model_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/rig_renderer.h"
#include "platform/scene/scene_file.h"
#include "platform/window/game_window.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

constexpr int kWidth = 480, kHeight = 270;

// Plate orange of the Stegosaurus, lit or in shade: red well ahead of green and blue (grass,
// sky and the other creatures' hides are not).
bool PlateColoured(const unsigned char* c) { return c[0] > 50 && c[0] * 2 > c[1] * 3 && c[0] > c[2] * 2; }
int Brightness(const unsigned char* c) { return (c[0] + c[1] + c[2]) / 3; }

class ModelsOnScreen : public WindowFixture<> {
 protected:
  void SetUp() override {
    dir_ = TempDir("models");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    rt::RegisterSceneFile(host_->engine(), "Meadow", kFixtures + "/models_meadow.json");
    std::string why;
    rt::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(host_->engine().LoadSceneNow("Meadow"));
    Gun::ViewSway = false;
    Frames(2);
  }
  void TearDown() override {
    Gun::ViewSway = true;
    WindowFixture::TearDown();
  }
  rt::Object& Find(const std::string& path) {
    rt::Object* o = host_->engine().FindPath(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  rt::render::RenderService& Render() { return *host_->engine().GetService<rt::render::RenderService>(); }
  rt::render::ModelRenderer& Models() {
    return *static_cast<rt::render::ModelRenderer*>(Render().Find("ModelRenderer"));
  }
  rt::render::RigRenderer& Rig() { return *static_cast<rt::render::RigRenderer*>(Render().Find("RigRenderer")); }
  Gun& Rifle() { return *Find("Player/View/Rifles/Rifle1").GetComponent<Gun>(); }
  void Aim(rt::Vector3 at) { Find("Player").GetComponent<FPSController>()->LookAt(at); }
  // Where a world point lands in the picture (top-down rows), as the last frame drew it.
  glm::ivec2 OnScreen(rt::Vector3 p) {
    const glm::vec4 clip = Render().lastView().viewProjection * glm::vec4(p.x, p.y, p.z, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
  }
  static int Count(const Picture& p, glm::ivec2 lo, glm::ivec2 hi, bool (*match)(const unsigned char*)) {
    int n = 0;
    for (int y = std::max(0, lo.y); y < std::min(p.height, hi.y); ++y)
      for (int x = std::max(0, lo.x); x < std::min(p.width, hi.x); ++x) n += match(p.at(x, y)) ? 1 : 0;
    return n;
  }
};

TEST_F(ModelsOnScreen, DinosaursShowInTheirColoursWhereTheyStandAndOnlyThere) {
  const Picture p = Shot("creatures");
  EXPECT_EQ(Models().drawnModels(), 5u);
  // The Stegosaurus' orange plates rise from its back, where the scene stands it...
  rt::Object& stego = Find("Stegosaurus");
  const glm::ivec2 back = OnScreen(stego.transform().TransformPoint({0, 2.2f, 0}));
  EXPECT_GT(Count(p, back - glm::ivec2(25, 15), back + glm::ivec2(25, 15), PlateColoured), 20);
  // ...and nowhere in the sky far above it.
  EXPECT_EQ(Count(p, {0, 0}, {kWidth, back.y - 40}, PlateColoured), 0);
  // The rifle sits in the lower right, darker than the grass round it.
  EXPECT_LT(Brightness(p.at(kWidth * 3 / 4, kHeight * 7 / 8)), Brightness(p.at(kWidth / 8, kHeight * 7 / 8)) - 40);
  EXPECT_TRUE(Rig().rifleShown());

  // Behind the eye nothing is drawn: every creature is left out by its reach.
  Aim(Find("Player").transform().position() + rt::Vector3{0, 1.6f, -30});
  Frames(1);
  EXPECT_EQ(Models().drawnModels(), 0u);
  EXPECT_EQ(Models().culledModels(), 5u);
}

TEST_F(ModelsOnScreen, ADeadBodyCopiedFromACreatureStaysDrawn) {
  rt::Engine& engine = host_->engine();
  rt::Object& stego = Find("Stegosaurus");
  rt::Object* body = engine.Instantiate(stego, stego.transform().position(), stego.transform().rotation());
  body->SetTag("deadbody");
  body->SetActive(true);
  engine.Destroy(&stego);
  Frames(2);
  EXPECT_EQ(Models().drawnModels(), 5u);
  const Picture p = Shot("deadbody");
  const glm::ivec2 back = OnScreen(body->transform().TransformPoint({0, 2.2f, 0}));
  EXPECT_GT(Count(p, back - glm::ivec2(25, 15), back + glm::ivec2(25, 15), PlateColoured), 20);
}

TEST_F(ModelsOnScreen, TheScopeIsDarkRoundALitViewOfTheCreatureWithItsReticle) {
  Aim(Find("Stegosaurus/Body").transform().position() + rt::Vector3{0, 0.8f, 0});
  Rifle().SetZoom(true);
  Frames(2);
  EXPECT_TRUE(Rig().scopeShown());
  EXPECT_FALSE(Rig().rifleShown());
  EXPECT_NEAR(Render().lastView().fieldOfView, Rifle().profile().zoomFieldOfView, 1e-3f);
  const Picture p = Shot("scope");
  const int cx = kWidth / 2, cy = kHeight / 2;
  const float r = 0.47f * kHeight;
  // Beyond the lens: black in every corner and beside the ring.
  for (glm::ivec2 at : {glm::ivec2(2, 2), glm::ivec2(kWidth - 3, 2), glm::ivec2(2, kHeight - 3),
                        glm::ivec2(kWidth - 3, kHeight - 3), glm::ivec2(cx - static_cast<int>(r) - 6, cy)})
    EXPECT_LT(Brightness(p.at(at.x, at.y)), 12) << at.x << "," << at.y;
  // Within it the world is lit, off the reticle's lines...
  const int d = static_cast<int>(r * 0.35f);
  for (glm::ivec2 at : {glm::ivec2(cx + d, cy + d), glm::ivec2(cx - d, cy - d), glm::ivec2(cx - d, cy + d)})
    EXPECT_GT(Brightness(p.at(at.x, at.y)), 70) << at.x << "," << at.y;
  // ...the ring darkens its edge...
  EXPECT_LT(Brightness(p.at(cx + static_cast<int>(0.7f * r), cy - static_cast<int>(0.7f * r))),
            Brightness(p.at(cx + d, cy - d)));
  // ...a cross-hair runs across the middle, thin beside lit pixels...
  const int x = cx + static_cast<int>(0.25f * r);
  EXPECT_LT(Brightness(p.at(x, cy)), 30);
  EXPECT_GT(Brightness(p.at(x, cy - 6)), Brightness(p.at(x, cy)) + 40);
  // ...and the Stegosaurus fills the view with its plates.
  EXPECT_GT(Count(p, {cx - d, cy - d}, {cx + d, cy + d}, PlateColoured), 50);
}

TEST_F(ModelsOnScreen, TheFirstAndTheBestRiflesScopesDifferInReticleAndMagnification) {
  // Against the bright sky, so that every mark of the reticle shows.
  Aim(Find("Player").transform().position() + rt::Vector3{0, 40, 60});
  struct Scope {
    float fieldOfView;
    int darkInLens;                 // pixels of the reticle within 0.9 of the lens
    int post, topPost, hairBeside;  // brightness on the right post, the top post, just off the hairline
    int hair;                       // the darker of the two rows the horizontal hairline lies on
  };
  const int cx = kWidth / 2, cy = kHeight / 2;
  const float r = 0.47f * kHeight;
  auto look = [&](const char* rifle) {
    Rifle().Profile = host_->engine().FindAsset<RifleProfile>(rifle);
    Rifle().SetZoom(true);
    Frames(2);
    const Picture p = Shot(std::string("scope_") + rifle);
    Scope s{};
    s.fieldOfView = Render().lastView().fieldOfView;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (std::hypot(x - cx, y - cy) < 0.9f * r && Brightness(p.at(x, y)) < 40) ++s.darkInLens;
    const int x = cx + static_cast<int>(0.6f * r);
    s.post = Brightness(p.at(x, cy + 2));
    s.topPost = Brightness(p.at(cx + 2, cy - static_cast<int>(0.6f * r)));
    s.hairBeside = Brightness(p.at(x, cy + 6));
    s.hair = std::min(Brightness(p.at(x, cy)), Brightness(p.at(x, cy - 1)));
    Rifle().SetZoom(false);
    return s;
  };
  const Scope first = look("Rifle1"), best = look("Rifle8");
  EXPECT_NEAR(first.fieldOfView, 7.5, 1e-3f);
  EXPECT_NEAR(best.fieldOfView, 4, 1e-3f);
  // The first rifle's duplex: heavy posts closing in from all four sides.
  EXPECT_LT(first.post, 30);
  EXPECT_LT(first.topPost, 30);
  // The best rifle's fine cross: a hairline across the lens and nothing heavy beside it.
  EXPECT_GT(best.post, 70);
  EXPECT_GT(best.topPost, 70);
  EXPECT_LT(best.hair, best.hairBeside - 20);
  EXPECT_GT(first.darkInLens, 3 * best.darkInLens);
}

TEST_F(ModelsOnScreen, AShotFlashesAtTheMuzzleAndRaisesDustOrBloodWhereItStrikes) {
  // At the ground: a flash for a moment, then dust.
  Aim(Find("Player").transform().position() + rt::Vector3{3, 0, 12});
  ASSERT_TRUE(Rifle().Fire());
  Frames(1);
  EXPECT_TRUE(Rig().flashShown());
  Frames(3);
  auto& strikes = host_->engine().GetService<KitService>()->recentStrikes();
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_FALSE(strikes.back().onReceiver);
  EXPECT_GT(Rig().puffParts(), 0u);
  Frames(10);
  EXPECT_FALSE(Rig().flashShown());

  // At the Stegosaurus once the bolt is worked: blood, red where it struck.
  Frames(120);
  rt::Object& stego = Find("Stegosaurus/Body");
  Aim(stego.transform().position());
  ASSERT_TRUE(Rifle().Fire());
  Frames(3);
  ASSERT_EQ(strikes.size(), 2u);
  EXPECT_TRUE(strikes.back().onReceiver);
  const Picture p = Shot("blood");
  const glm::ivec2 hit = OnScreen(strikes.back().point);
  EXPECT_GT(Count(p, hit - glm::ivec2(12, 12), hit + glm::ivec2(12, 12),
                  [](const unsigned char* c) { return c[0] > 70 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; }),
            3);
  // The puffs are gone once they have had their time.
  Frames(60);
  EXPECT_EQ(Rig().puffParts(), 0u);
}

}  // namespace
