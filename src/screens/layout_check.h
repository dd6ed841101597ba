// The layout rules every screen keeps on every screen shape and quality preset, checked on the
// game's own layout with the screen font's real metrics, no window needed (docs/ui-input.md).
#pragma once
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/text_layout.h"

namespace screens {

// A screen the game must lay out on. `dp` is pixels per dp: phones and tablets at their
// density (the 48 dp rule applies), desktop windows 0 (no touch, no rule).
struct Shape {
  std::string name;   // "20:9", "800x600", "portrait"
  int width, height;  // the window, in pixels
  float dp;
};

// The shapes checked: landscape phones of 16:9, 19.5:9, 20:9 and 21:9 and a 4:3 tablet, desktop
// windows from 800x600 to 2560x1440, and a portrait phone window (the game letterboxed in it).
const std::vector<Shape>& CheckedShapes();

// Smallest side of a pressable widget on a touch screen, in dp.
inline constexpr float kMinTouchDp = 48;

// What breaks the rules on the screen as laid out now (the input service's screen size and
// density), one line each naming the widgets: a button, scroll bar or label outside the screen,
// two pressable widgets (buttons, scroll bars) overlapping, a label over another label or a button not its own, a label
// cut by its box, an ad banner over a pressable widget, a button under 48 dp on a touch screen.
// Overlaps a widget declares (LayoutOverlap) and those of nested widgets pass.
std::vector<std::string> CheckLayout(rt::World& world, const rt::render::TextMetrics& font, bool touch);

}  // namespace screens
