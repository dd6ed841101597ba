// A soft dark disc, darkest in the middle, fading out with distance as the fog thickens.
#include "lighting.glsl"
in vec2 vAt;
in float vStrength;
in float vDistance;
out vec4 fragColor;

void main() {
  float r = length(vAt);
  float shade = vStrength * (1.0 - smoothstep(0.35, 1.0, r));
  if (fogRange.y > fogRange.x) shade *= 1.0 - clamp((vDistance - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, shade);
}
