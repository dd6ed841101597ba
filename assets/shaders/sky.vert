// The sky: the half of the sphere at infinity above the horizon, in 24 triangles from the
// horizon to the zenith (their edges are the horizon and meridians, so they tile it exactly),
// at the far plane. Below the horizon the sky is the horizon's colour, which the frame was
// cleared to, so those pixels are never shaded. Each corner's ray is its own direction;
// interpolated across the screen it stays along each pixel's view ray.
uniform mat4 viewProjection;
out vec3 ray;

void main() {
  int segment = gl_VertexID / 3, corner = gl_VertexID - segment * 3;
  float a = 6.2831853 * float(segment + (corner == 1 ? 1 : 0)) / 24.0;
  ray = corner == 2 ? vec3(0.0, 1.0, 0.0) : vec3(cos(a), 0.0, sin(a));
  gl_Position = (viewProjection * vec4(ray, 0.0)).xyww;
}
