// The ground in facets: each triangle lit by its own face (the low-poly look) and shaded a
// little differently from its neighbours; grass, rock where it is steep, snow above the snow
// line or over a snowy level, in fog.
#include "lighting.glsl"
in vec3 vWorld;
in vec3 vNormal;
in vec3 vCover;
uniform vec3 grassColor;
uniform vec3 rockColor;
uniform vec3 snowColor;
uniform vec4 grid;  // the grid's corner (x, z) and its cell's size (x, z), metres
out vec4 fragColor;

void main() {
  // The face's own normal from the screen-space change of the position (up, whichever way
  // the triangle winds).
  vec3 face = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (face.y < 0.0) face = -face;
  // A face standing almost upright is a skirt (the curtain under a chunk's border, seen only
  // through a crack or along its top edge): shaded as the smooth ground above it, it shows no seam.
  if (face.y < 0.2) face = normalize(vNormal);
  // The face's shade: a hash of its cell and of which of the cell's two triangles it is (split
  // along the diagonal, as the mesh is), so even level ground shows its facets.
  vec2 cell = (vWorld.xz - grid.xy) / grid.zw;
  vec2 corner = floor(cell);
  vec2 q = fract((corner + step(1.0, dot(cell - corner, vec2(1.0))) * vec2(0.37, 0.71)) * vec2(0.1031, 0.1030));
  q += dot(q, q.yx + 33.33);
  float n = fract((q.x + q.y) * q.y);
  vec3 ground = mix(grassColor * (0.93 + 0.14 * n), rockColor * (0.92 + 0.16 * n), vCover.x);
  vec3 albedo = mix(ground, snowColor, vCover.y);
  vec3 lit = albedo * (ambientColor + lightColor * max(dot(face, -lightDirection), 0.0));
  fragColor = vec4(mix(lit, fogColor, vCover.z), 1.0);
}
