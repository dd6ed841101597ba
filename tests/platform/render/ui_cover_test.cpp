// A screen that hides the whole drawable (a loading screen): found in the frame's quads, so
// neither the world nor the quads under it are drawn; anything see-through, rounded, partly
// filled or short of an edge hides nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/widgets.h"

namespace {

using rt::Color;

class UiCoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    engine.AddService<rt::InputService>()->SetScreenSize(1280, 720);
    engine.AddService<rt::WidgetService>(engine);
    canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<rt::Canvas>();
  }
  rt::Image* AddImage(const std::string& name, float x, float y, float w, float h, Color c) {
    rt::Object* o = engine.CreateObject(name, canvasObject);
    auto* r = o->AddComponent<rt::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    r->sizeDelta = {w, h};
    auto* image = o->AddComponent<rt::Image>();
    image->color = c;
    return image;
  }
  void Build() {
    engine.Frame(1.0f / 60);
    batch.Build(engine, 1280, 720, {});
  }
  rt::Engine engine;
  rt::Object* canvasObject = nullptr;
  rt::render::UiBatch batch{nullptr};
};

TEST_F(UiCoverTest, AnOpaqueFullScreenRectangleHidesWhatIsUnderIt) {
  AddImage("Panel", 100, 100, 200, 200, {0, 0, 0, 0.5f});
  AddImage("Loading", 0, 0, 1280, 720, {0.05f, 0.06f, 0.07f, 1});
  AddImage("Bar", 400, 90, 420, 10, {1, 1, 1, 1});
  Build();
  ASSERT_EQ(batch.quadCount(), 3u);
  EXPECT_TRUE(batch.coversScreen());
  EXPECT_EQ(batch.firstVisibleQuad(), 1u);  // the panel under it is not drawn, the bar over it is
}

TEST_F(UiCoverTest, WhatDoesNotHideEveryPixelCoversNothing) {
  struct Case {
    const char* what;
    float x, y, w, h;
    float alpha;
    const char* sprite;
    float fill;
  } cases[] = {
      {"see-through", 0, 0, 1280, 720, 0.99f, "", 1},
      {"rounded corners", 0, 0, 1280, 720, 1, "panel", 1},
      {"a disc", 0, 0, 1280, 720, 1, "disc", 1},
      {"filled to half", 0, 0, 1280, 720, 1, "", 0.5f},
      {"a pixel short of the right edge", 0, 0, 1279, 720, 1, "", 1},
      {"a pixel short of the bottom", 0, 1, 1280, 720, 1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Image* image = AddImage(c.what, c.x, c.y, c.w, c.h, {0, 0, 0, c.alpha});
    image->sprite = c.sprite;
    image->SetFillAmount(c.fill);
    Build();
    EXPECT_FALSE(batch.coversScreen());
    EXPECT_EQ(batch.firstVisibleQuad(), 0u);
    engine.Destroy(&image->gameObject());
  }
}

}  // namespace
