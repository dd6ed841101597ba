// A part's colour under the sun, with a little light bounced up from the ground on its
// underside (so shaded sides keep their shape), in fog.
#include "lighting.glsl"
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
in float vDistance;
uniform float emissive;  // 1: unlit (the muzzle flash), 0: sunlit
out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  vec3 lit = Lit(vColor, n) + vColor * ambientColor * 0.25 * clamp(-n.y, 0.0, 1.0);
  vec3 color = mix(lit, vColor, emissive);
  fragColor = vec4(Fogged(color, vDistance), 1.0);
}
