// The screen's discs and rings (kind 2).
#include "ui_shapes.glsl"

void main() {
  Shade(DiscCoverage());
}
