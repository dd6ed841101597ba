// The ground: world-space grid vertices, lit per pixel.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
uniform mat4 viewProjection;
uniform vec3 eye;
out vec3 vNormal;
out vec3 vColor;
out float vDistance;

void main() {
  vNormal = normal;
  vColor = color;
  vDistance = distance(position, eye);
  gl_Position = viewProjection * vec4(position, 1.0);
}
