// Water: its colour lit by the sun, ripples from a few moving waves bending its normal, the
// sky's colour mirrored at grazing angles and the sun's glint, in fog; see-through by its alpha.
#include "lighting.glsl"
in vec3 vWorld;
uniform vec3 eye;
uniform vec4 waterColor;
uniform vec3 skyTop;
uniform float waves;  // 0..1
uniform float time;   // seconds
out vec4 fragColor;

void main() {
  vec2 p = vWorld.xz;
  // The slope of three travelling waves (their derivatives), scaled by the wave setting.
  vec2 slope = vec2(0.0);
  slope += vec2(0.6, 0.8) * cos(dot(p, vec2(0.6, 0.8)) * 0.9 + time * 1.3) * 0.10;
  slope += vec2(-0.7, 0.7) * cos(dot(p, vec2(-0.7, 0.7)) * 1.7 + time * 1.9) * 0.06;
  slope += vec2(0.95, -0.3) * cos(dot(p, vec2(0.95, -0.3)) * 3.1 + time * 2.7) * 0.04;
  vec3 normal = normalize(vec3(-slope.x * waves, 1.0, -slope.y * waves));
  vec3 toEye = eye - vWorld;
  float dist = length(toEye);
  vec3 view = toEye / max(dist, 0.001);
  float fresnel = pow(1.0 - max(dot(normal, view), 0.0), 4.0);
  vec3 color = Lit(waterColor.rgb, normal);
  color = mix(color, mix(fogColor, skyTop, 0.5), 0.15 + 0.65 * fresnel);
  vec3 halfway = normalize(view - lightDirection);
  color += lightColor * pow(max(dot(normal, halfway), 0.0), 120.0) * 0.8;
  float alpha = mix(waterColor.a, 1.0, fresnel);
  fragColor = vec4(Fogged(color, dist), alpha);
}
