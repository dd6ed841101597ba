// The scenario runner's `layout NAME`: checks the layout rules on the screen as the script has
// reached it, at every checked shape and quality preset, or in a window takes its picture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/scenario/scenario.h"
#include "screens/layout_check.h"

namespace {

using Args = std::vector<std::string>;
// Indexed by the quality level 0 to 2, so the order must follow the levels and the length must
// match the preset loop's bound of 3.
constexpr const char* kPresetNames[] = {"Low", "Medium", "High"};

// The first successful load is kept for the whole process, so a later call with another assetsDir
// still gets that font. The dereference at the end relies on Fail not returning.
const rt::render::Font& UiFont(const std::string& assetsDir) {
  static std::unique_ptr<rt::render::Font> font;
  if (!font) {
    std::string why;
    font = rt::render::Font::LoadUiFont(rt::AssetFiles(), assetsDir, &why);
    if (!font) rt::script::Fail("layout: no font to measure labels with: " + why);
  }
  return *font;
}

void CheckEveryShape(rt::ScenarioContext& ctx, const std::string& name) {
  rt::Engine& engine = ctx.engine();
  auto* input = engine.GetService<rt::InputService>();
  auto* device = engine.GetService<rt::DeviceService>();
  if (!input || !device) rt::script::Fail("layout: the game has no input or device service");
  const rt::render::Font& font = UiFont(engine.assetsDir());
  const int w0 = rt::Screen::width(), h0 = rt::Screen::height();
  const float dp0 = input->pixelDensity();
  const int preset0 = device->qualityLevel();
  // Each problem with where it shows, in the order first seen.
  std::vector<std::string> order;
  // The map sorts by problem text, so `order` separately keeps the sequence in which problems
  // appeared.
  std::map<std::string, std::vector<std::string>> where;
  for (const screens::Shape& shape : screens::CheckedShapes()) {
    const rt::ScreenArea game = rt::GameScreenIn(shape.width, shape.height);
    // The rules are checked on the game's own area, which is smaller than the window when
    // letterboxed.
    input->SetScreenSize(game.width, game.height);
    // Desktop shapes carry dp 0; they get density 1 here, and the touch flag below stays false for
    // them.
    input->SetPixelDensity(shape.dp > 0 ? shape.dp : 1.0f);
    for (int preset = 0; preset < 3; ++preset) {
      device->SetQualityLevel(preset);
      for (const std::string& p : screens::CheckLayout(engine, font, shape.dp > 0)) {
        auto& at = where[p];
        // An empty list means the problem is new, so it enters `order` once however many shapes
        // show it.
        if (at.empty()) order.push_back(p);
        const std::string label = shape.name + " " + kPresetNames[preset];
        at.push_back(label);
      }
    }
  }
  // The screen is put back before any failure is reported, so the script goes on from the state it
  // had.
  input->SetScreenSize(w0, h0);
  input->SetPixelDensity(dp0);
  device->SetQualityLevel(preset0);
  if (order.empty()) return;
  std::string text = "screen " + name + " breaks the layout rules:";
  for (std::size_t i = 0; i < order.size() && i < 40; ++i) {
    const auto& at = where[order[i]];
    // A problem seen at four places reads as its first place "and 3 more".
    text += "\n  " + order[i] + " (" + at.front() +
            (at.size() > 1 ? " and " + std::to_string(at.size() - 1) + " more" : "") + ")";
  }
  // With 43 problems, 40 are listed and this line says 3 more.
  if (order.size() > 40) text += "\n  ... and " + std::to_string(order.size() - 40) + " more";
  rt::script::Fail(text);
}

// The bool exists to run the registration during static initialisation.
const bool registered = [] {
  rt::RegisterScenarioCommand("layout", [](rt::ScenarioContext& ctx, const Args& a) {
    rt::script::NeedArgs(a, 1, "layout NAME");
    // When the context offers a screenshot function, the picture replaces the check.
    if (ctx.screenshot) {
      std::string why;
      if (!ctx.screenshot(a[0], &why)) rt::script::Fail("layout " + a[0] + ": " + why);
      return;
    }
    CheckEveryShape(ctx, a[0]);
  });
  return true;
}();

}  // namespace
