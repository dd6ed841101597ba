// Scenery's faces: their vertex colour, sunlit, in fog.
#include "lighting.glsl"
in vec3 vNormal;
in vec3 vColor;
in float vDistance;
out vec4 fragColor;

void main() {
  fragColor = vec4(Fogged(Lit(vColor, vNormal), vDistance), 1.0);
}
