// Where the game's landscape screen lies in a window's drawable: what the window, the input
// backend and the renderer all place the game by.
#pragma once
#include <algorithm>

namespace rt {

// Pixels from the drawable's bottom-left corner.
struct ScreenArea {
  int x = 0, y = 0, width = 1, height = 1;
};

// The game's screen in a drawable of `width` x `height` pixels: the whole drawable when it is
// landscape (or square); in a portrait window a 16:9 band across its width, centred, with
// black bars above and below.
inline ScreenArea GameScreenIn(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (height <= width) return {0, 0, width, height};
  const int h = std::max(1, (width * 9 + 8) / 16);
  return {0, (height - h) / 2, width, h};
}

}  // namespace rt
