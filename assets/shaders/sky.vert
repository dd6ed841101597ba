// The sky: one triangle over the whole screen, at the far plane, with each corner's view ray
// (the ray is affine across the screen, so interpolating it is exact).
uniform mat4 inverseViewProjection;
out vec3 ray;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = inverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 near = inverseViewProjection * vec4(p, -1.0, 1.0);
  ray = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
