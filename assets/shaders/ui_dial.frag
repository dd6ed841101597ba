// The screen's dials (kind 3): discs and rings filled clockwise from the top to vUv.x of a turn.
#include "ui_shapes.glsl"

void main() {
  float angle = atan(vLocal.x, vLocal.y);  // 0 at the top, growing clockwise
  if (angle < 0.0) angle += 6.2831853;
  float d = length(vLocal);
  Shade(DiscCoverage() * clamp((vUv.x * 6.2831853 - angle) * max(d, 1.0) + 0.5, 0.0, 1.0));
}
