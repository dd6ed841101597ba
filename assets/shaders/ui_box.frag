// The screen's rounded boxes (kind 0).
#include "ui_shapes.glsl"

void main() {
  Shade(clamp(0.5 - BoxDistance(vLocal, vShape.xy, vShape.z), 0.0, 1.0));
}
