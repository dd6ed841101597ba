// Screenshots: the frame just drawn, read back from the default framebuffer and written as a
// PNG (before the buffers are swapped, while the back buffer holds it).
#pragma once
#include <filesystem>
#include <string>

namespace rt::render {

// False, with the reason, when the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);

}  // namespace rt::render
