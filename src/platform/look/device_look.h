// What the device says about how the game is shown, as the renderer reads it: the share of the
// quality preset that the world's drawing follows, and the activity spinner over every screen.
// The device service describes it; the renderer never reads the device's own types.
#pragma once
#include "platform/look/look_source.h"

namespace rt {

// The defaults are what the renderer draws without a device service (the High preset's reach).
struct DeviceLook {
  bool fog = true;               // off: no fog at all, whatever the scene's look says
  float renderScale = 1;         // the share of the drawable the world is drawn at
  float detailDistance = 90;     // metres out to which grass shows (bushes twice, rocks three times)
  float shadowDistance = 120;    // metres out to which creatures cast their blob shadows
  bool spinner = false;          // the activity spinner turns over the screen
  bool spinnerSmall = false;     // its size: small, or large
  bool spinnerInversed = false;  // dark on light, or light on dark
};

}  // namespace rt
