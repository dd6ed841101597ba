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
uniform vec4 grid;       // the grid's corner (x, z) and its cell's size (x, z), metres
out vec4 fragColor;

void main() {
  // The face's own normal from the screen-space change of the position (up, whichever way
  // the triangle winds).
  vec3 face = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (face.y < 0.0) face = -face;
  // A face standing almost upright is a skirt (the curtain under a chunk's border, seen only
  // through a crack or along its top edge): shaded as the smooth ground above it, it shows no seam.
  if (face.y < 0.2) face = normalize(vNormal);
  // Each triangle of the grid a slightly different shade (the two of a cell split along its
  // diagonal, as the mesh is).
  vec2 cell = (vWorld.xz - grid.xy) / grid.zw;
  vec2 corner = floor(cell);
  float upper = step(1.0, dot(cell - corner, vec2(1.0)));
  vec3 h = fract(vec3(corner.xyx + vec3(0.0, 0.0, upper * 17.0)) * 0.1031);
  h += dot(h, h.yzx + 33.33);
  float n = fract((h.x + h.y) * h.z);
  vec3 grass = grassColor * (0.93 + 0.14 * n);
  float up = mix(face.y, normalize(vNormal).y, 0.3);
  float rock = 1.0 - smoothstep(rockBand.y, rockBand.x, up);
  float snow = smoothstep(snowBand.x, snowBand.y, vWorld.y + (n - 0.5) * (snowBand.y - snowBand.x));
  snow = max(snow, snowCover) * (1.0 - 0.75 * rock);
  vec3 albedo = mix(mix(grass, rockColor * (0.92 + 0.16 * n), rock), snowColor, snow);
  fragColor = vec4(Fogged(Lit(albedo, face), distance(vWorld, eye)), 1.0);
}
