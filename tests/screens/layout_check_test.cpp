// The layout rules: each fault is found and named, and what is declared or nested passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/ui/widgets.h"
#include "screens/layout_check.h"

namespace {

class LayoutCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    input = engine.AddService<rt::InputService>();
    engine.AddService<rt::WidgetService>(engine);
    input->SetScreenSize(1280, 720);
    canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<rt::Canvas>()->screenMatchMode = "Expand";
    std::string why;
    font = rt::render::Font::LoadUiFont(rt::AssetFiles(), DINO_SOURCE_DIR "/assets", &why);
    ASSERT_TRUE(font) << why;
  }
  rt::Object* Widget(const std::string& name, rt::Object* parent, float x, float y, float w, float h) {
    rt::Object* o = engine.CreateObject(name, parent ? parent : canvasObject);
    auto* r = o->AddComponent<rt::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    r->sizeDelta = {w, h};
    return o;
  }
  rt::Object* AddButton(const std::string& name, float x, float y, float w, float h) {
    rt::Object* o = Widget(name, nullptr, x, y, w, h);
    o->AddComponent<rt::Image>();
    o->AddComponent<rt::Button>();
    return o;
  }
  rt::Object* AddLabel(const std::string& name, rt::Object* parent, float x, float y, float w, float h,
                       const std::string& text, float size = 24) {
    rt::Object* o = Widget(name, parent, x, y, w, h);
    auto* t = o->AddComponent<rt::Text>();
    t->text = text;
    t->fontSize = size;
    return o;
  }
  std::vector<std::string> Check(bool touch = false) { return screens::CheckLayout(engine, *font, touch); }
  static bool Has(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
  }

  rt::Engine engine;
  rt::InputService* input = nullptr;
  rt::Object* canvasObject = nullptr;
  std::unique_ptr<rt::render::Font> font;
};

TEST_F(LayoutCheckTest, NestedAndDeclaredOverlapsPassTheOthersAreNamed) {
  rt::Object* play = AddButton("Play", 100, 100, 300, 100);
  AddLabel("Label", play, 0, 0, 300, 100, "PLAY");  // a label on its own button
  ASSERT_TRUE(Check().empty()) << Check().front();

  rt::Object* other = AddButton("Other", 350, 150, 200, 100);
  auto problems = Check();
  EXPECT_TRUE(Has(problems, "buttons overlap: Canvas/Play")) << (problems.empty() ? "" : problems.front());
  other->AddComponent<rt::LayoutOverlap>()->with = {"Play"};
  EXPECT_TRUE(Check().empty());
  // A scroll bar is pressable too.
  rt::Object* bar = Widget("Volume", nullptr, 120, 180, 300, 40);
  bar->AddComponent<rt::Scrollbar>();
  EXPECT_TRUE(Has(Check(), "buttons overlap: Canvas/Play"));
  bar->SetActive(false);

  // A label reaching over a button that is not its own, and two labels over each other.
  AddLabel("Tip", nullptr, 380, 210, 200, 30, "tap to hunt");
  EXPECT_TRUE(Has(Check(), "label and button overlap: Canvas/Other"));
  engine.FindPath("Canvas/Tip")->SetActive(false);
  AddLabel("Caption", nullptr, 600, 400, 300, 60, "Stegosaurus");
  AddLabel("Note", nullptr, 650, 420, 300, 60, "two kills");
  EXPECT_TRUE(Has(Check(), "labels overlap: Canvas/Caption"));
}

TEST_F(LayoutCheckTest, CutLabelsOffScreenWidgetsSmallButtonsAndHiddenOnes) {
  // The font's own width: one long word in a narrow box is cut; the same box fits a short one.
  rt::Object* cut = AddLabel("Cut", nullptr, 100, 500, 120, 40, "Ankylosaurus");
  EXPECT_TRUE(Has(Check(), "label Canvas/Cut \"Ankylosaurus\" is cut by its box"));
  cut->GetComponent<rt::Text>()->text = "Anky";
  EXPECT_TRUE(Check().empty());
  // Lines that run past the top and bottom of a low box are cut too.
  cut->GetComponent<rt::Text>()->fontSize = 60;
  EXPECT_TRUE(Has(Check(), "is cut by its box"));
  cut->GetComponent<rt::Text>()->fontSize = 24;

  AddButton("Edge", 1200, 600, 200, 100);
  EXPECT_TRUE(Has(Check(), "button Canvas/Edge leaves the screen"));
  engine.FindPath("Canvas/Edge")->SetActive(false);

  // 60 canvas units on a 1080-pixel phone (2.625 px per dp) are 34 dp: too small to touch;
  // the same button on a desktop window is fine.
  AddButton("Small", 500, 100, 60, 60);
  input->SetScreenSize(2400, 1080);
  input->SetPixelDensity(2.625f);
  EXPECT_TRUE(Has(Check(true), "button Canvas/Small is 34 dp across, under 48"));
  EXPECT_TRUE(Check(false).empty());

  // Under a dialog's backdrop (a full-screen image that takes presses) nothing is checked.
  rt::Object* backdrop = Widget("Backdrop", nullptr, 0, 0, 1280, 720);
  backdrop->GetComponent<rt::RectTransform>()->anchorMax = {1, 1};
  backdrop->GetComponent<rt::RectTransform>()->sizeDelta = {0, 0};
  backdrop->AddComponent<rt::Image>()->color = {0, 0, 0, 0.6f};
  EXPECT_TRUE(Check(true).empty());
}

}  // namespace
