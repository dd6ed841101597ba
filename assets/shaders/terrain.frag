// The ground's colour: its vertex colour times the scene's ground colour, sunlit, in fog.
#include "lighting.glsl"
in vec3 vNormal;
in vec3 vColor;
in float vDistance;
uniform vec3 baseColor;
out vec4 fragColor;

void main() {
  fragColor = vec4(Fogged(Lit(baseColor * vColor, vNormal), vDistance), 1.0);
}
