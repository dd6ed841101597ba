// The screen's widgets as the renderer draws them: each laid-out widget with what shows of it,
// in drawing order. The widget service describes them; the renderer never reads the widgets'
// own types.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/rect.h"
#include "platform/look/look_source.h"

namespace rt {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One object of a screen. Texts and sprite names point into the widgets (alive while the frame
// is drawn), so describing a screen copies no string.
struct WidgetLook {
  const void* key = nullptr;  // the object: what the renderer keeps of it (its laid-out text) is keyed by it
  Rect rect;                  // on screen in pixels, upright
  float angle = 0;            // radians, anticlockwise: how far `rect` is turned about its centre
  float scale = 1;            // its canvas's pixels per canvas unit
  bool off = false;           // under a switched-off button: greyed and half see-through
  bool button = false;        // it has a button of its own (switched on)
  bool pressed = false;       // that button is held (a held pointer or finger is over it)
  bool focused = false;       // the gamepad's focus is on it
  bool image = false;         // an image (switched on)
  Color imageColor;
  const std::string* sprite = nullptr;
  float fill = 1;             // the image's fill amount
  bool scrollbar = false;     // a scroll bar (switched on)
  bool scrollbarOff = false;  // not interactable (or under a switched-off button)
  float scrollbarSize = 0, scrollbarValue = 0;
  const std::string* text = nullptr;  // a label (switched on, not empty), or null
  float fontSize = 14;                // canvas units
  Color textColor;
  TextAlignment alignment = TextAlignment::MiddleCenter;

  // A point given relative to the upright rectangle's centre, on screen.
  Vector2 Turn(Vector2 fromCentre) const;
};

struct ScreenLook {
  std::vector<WidgetLook> widgets;  // parents under children, earlier siblings under later ones
};

}  // namespace rt
