// The screen's glyphs (kind 1), from the atlas.
#include "ui_shapes.glsl"
uniform sampler2D atlas;

void main() {
  Shade(texture(atlas, vUv).r);
}
