// The screen's quads: pixel positions (y up) to clip space, the rest passed on.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
layout(location = 3) in vec4 shape;
layout(location = 4) in vec4 color;
uniform vec2 screenSize;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec4 vColor;

void main() {
  vUv = uv;
  vLocal = local;
  vShape = shape;
  vColor = color;
  gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
