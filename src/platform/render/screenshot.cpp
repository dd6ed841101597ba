// Reading back the drawn frame and writing it as a PNG.
#include "platform/render/screenshot.h"

#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "platform/render/gl.h"

namespace rt::render {

// Copies the lower-left width by height pixels of the back buffer into tightly packed RGB,
// reverses the row order in a second buffer and encodes that. Both failure paths write through
// error, so it must not be null.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
  if (width < 1 || height < 1) {
    *error = "nothing drawn to save";
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
  // With the default alignment of 4, a width of 5 would take 16 bytes a row, not 15, and overrun
  // pixels.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; a PNG's top-down.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[row * static_cast<std::size_t>(y)], &pixels[row * static_cast<std::size_t>(height - 1 - y)],
                row);
  if (!stbi_write_png(file.string().c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
    *error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace rt::render
