// The screen's shapes with smooth one-pixel edges, shared by the fragment shader of each kind
// (ui_box, ui_glyph, ui_disc, ui_dial: one program a kind, so that no pixel pays for another
// kind's work). shape holds the half width, half height, corner or inner radius and kind;
// vLocal is the point from the shape's centre in pixels.
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
out vec4 fragColor;

float BoxDistance(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// A disc of radius vShape.x, less its inside within vShape.z (a ring) when that is above 0.
float DiscCoverage() {
  float d = length(vLocal);
  float coverage = clamp(vShape.x - d + 0.5, 0.0, 1.0);
  if (vShape.z > 0.0) coverage *= clamp(d - vShape.z + 0.5, 0.0, 1.0);
  return coverage;
}

void Shade(float coverage) {
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
