// The ground's pixels: the facet's lit colour from its corners, in fog.
#include "lighting.glsl"
in vec3 vLit;
in float vFog;
out vec4 fragColor;

void main() {
  fragColor = vec4(mix(vLit, fogColor, vFog), 1.0);
}
