// A water plane: two triangles over its rectangle at its height.
uniform mat4 viewProjection;
uniform vec4 area;     // x0, z0, x1, z1 in the world
uniform float surface; // the world height of the water
out vec3 vWorld;

void main() {
  const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0),
                                  vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(1.0, 1.0));
  vec2 t = corners[gl_VertexID];
  vWorld = vec3(mix(area.x, area.z, t.x), surface, mix(area.y, area.w, t.y));
  gl_Position = viewProjection * vec4(vWorld, 1.0);
}
