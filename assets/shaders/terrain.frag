// The ground in facets: each triangle lit by its own face (the low-poly look), coloured grass,
// rock where the face is steep, snow above the snow line or over a snowy level, in fog.
#include "lighting.glsl"
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 eye;
uniform vec3 grassColor;
uniform vec3 rockColor;
uniform vec3 snowColor;
uniform vec2 rockBand;   // upward normal components where rock starts and where it is full
uniform vec2 snowBand;   // world heights where snow starts and where it is full
uniform float snowCover; // 0..1: snow at every height
uniform float cellSize;  // metres, for the grass's patchwork
out vec4 fragColor;

void main() {
  // The face's own normal from the screen-space change of the position (up, whichever way
  // the triangle winds).
  vec3 face = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (face.y < 0.0) face = -face;
  // A patchwork of slightly different greens, a few cells to a patch.
  vec2 patch = floor(vWorld.xz / (cellSize * 3.0));
  float n = fract(sin(dot(patch, vec2(12.9898, 78.233))) * 43758.5453);
  vec3 grass = grassColor * (0.9 + 0.2 * n);
  float up = mix(face.y, normalize(vNormal).y, 0.3);
  float rock = 1.0 - smoothstep(rockBand.y, rockBand.x, up);
  float snow = smoothstep(snowBand.x, snowBand.y, vWorld.y + (n - 0.5) * (snowBand.y - snowBand.x));
  snow = max(snow, snowCover) * (1.0 - 0.75 * rock);
  vec3 albedo = mix(mix(grass, rockColor * (0.92 + 0.16 * n), rock), snowColor, snow);
  fragColor = vec4(Fogged(Lit(albedo, face), distance(vWorld, eye)), 1.0);
}
