// Where the player's pointer and fingers are, and the screen's density, as the renderer reads
// them: the input service describes it; the renderer never reads input's own types.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/look/look_source.h"

namespace rt {

// Screen pixels from the bottom-left corner, y up (as widget rectangles are). The defaults are
// what the renderer draws without an input service: nothing held, an ordinary density.
struct PointerLook {
  float pixelDensity = 1;       // screen pixels per density-independent pixel
  bool pointerHeld = false;     // the primary pointer (mouse button or first finger) is down
  Vector2 pointerPosition;
  std::vector<Vector2> fingers;  // every finger down this frame (not lifted or cancelled)
};

}  // namespace rt
