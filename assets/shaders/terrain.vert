// The ground: world-space grid vertices with their smooth normals.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 viewProjection;
out vec3 vWorld;
out vec3 vNormal;

void main() {
  vWorld = position;
  vNormal = normal;
  gl_Position = viewProjection * vec4(position, 1.0);
}
