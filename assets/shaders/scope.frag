// The scope's picture over the narrowed view: black beyond the lens, a dark ring and a soft
// shadow inside its edge, and the rifle's reticle: mil-dot (thin cross-hairs, heavy posts,
// dots), duplex (thin hairs in the middle, heavy posts from a third of the way out) or fine
// cross (hairlines edge to edge and a small centre dot).
uniform vec2 resolution;  // the game's screen, in pixels
uniform vec2 origin;      // where it starts in the framebuffer (a letterbox's bar below it)
uniform int reticle;      // 0 mil-dot, 1 duplex, 2 fine cross
out vec4 fragColor;

// A line of half-width w (lens units) along an axis, at distance d from it, its edge blurred
// over twice `soft`.
float Line(float d, float w, float soft) { return 1.0 - smoothstep(w - soft, w + soft, d); }

void main() {
  float radius = 0.47 * min(resolution.x, resolution.y);
  vec2 p = (gl_FragCoord.xy - origin - 0.5 * resolution) / radius;  // 1 at the lens's edge
  float r = length(p);
  float px = 1.0 / radius;                                  // one pixel in lens units
  // Outside the lens, and the ring round it.
  float dark = smoothstep(1.0 - px, 1.0 + px, r);
  float ring = smoothstep(0.93, 1.0, r) * 0.85;
  float shade = smoothstep(0.55, 1.0, r) * 0.45;
  vec2 a = abs(p);
  float marks = 0.0;
  if (reticle == 2) {
    // Hairlines a single pixel wide all the way across, for the finest aim at long range.
    float hair = max(Line(a.y, 0.5 * px, 0.5 * px), Line(a.x, 0.5 * px, 0.5 * px));
    marks = max(hair, 1.0 - smoothstep(0.008 - px, 0.008 + px, r));
  } else {
    float fine = max(Line(a.y, px, 0.5 * px), Line(a.x, px, 0.5 * px));
    float postFrom = reticle == 1 ? 0.33 : 0.5;
    float postWidth = reticle == 1 ? 0.024 : 0.018;
    // The duplex's posts close in from all four sides; the mil-dot leaves the top open.
    float top = reticle == 1 ? 1.0 : step(p.y, 0.0);
    float posts = max(Line(a.y, postWidth, px) * step(postFrom, a.x), Line(a.x, postWidth, px) * step(postFrom, a.y) * top);
    float dots = 0.0;
    if (reticle == 0) {
      // Mil-dots along both hairs inside the posts.
      for (int k = 1; k <= 4; ++k) {
        float at = 0.1 * float(k);
        dots = max(dots, 1.0 - smoothstep(0.011 - px, 0.011 + px, length(vec2(a.x - at, a.y))));
        dots = max(dots, 1.0 - smoothstep(0.011 - px, 0.011 + px, length(vec2(a.x, a.y - at))));
      }
    }
    marks = max(fine, max(posts, dots));
  }
  float alpha = max(dark, max(ring, max(shade, marks * (1.0 - dark))));
  fragColor = vec4(vec3(0.015), alpha);
}
