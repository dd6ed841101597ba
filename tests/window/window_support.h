// Helpers of the windowed tests: running the game, reading its screenshots.
#pragma once
#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/game_host.h"
#include "platform/window/game_window.h"

namespace window_test {

inline const std::string kFixtures = DINO_SOURCE_DIR "/tests/window/fixtures";

inline std::filesystem::path TempDir(const std::string& what) {
  auto dir = std::filesystem::temp_directory_path() / ("dinoscope-" + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The desktop's link opener (xdg-open, which the window's links go to) replaced for this process
// by one that only writes each address it is given as a line of the file returned, so that no
// test starts a browser.
inline std::filesystem::path StubLinkOpener(const std::filesystem::path& dir) {
  const auto bin = dir / "link-opener";
  std::filesystem::create_directories(bin);
  auto seen = dir / "links-opened.txt";
  std::FILE* f = std::fopen((bin / "xdg-open").c_str(), "w");
  if (f) {
    std::fprintf(f, "#!/bin/sh\necho \"$1\" >> '%s'\n", seen.c_str());
    std::fclose(f);
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  ::setenv("PATH", (bin.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  return seen;
}

struct GameRun {
  int status;
  std::string output;
};

inline GameRun Game(const std::string& args) {
  std::string cmd = DINO_TOOLS_DIR "/dinoscope " + args + " 2>&1";
  GameRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

inline bool Load(const std::filesystem::path& file, Picture* out) {
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &out->width, &out->height, &channels, 3);
  if (!data) return false;
  out->rgb.assign(data, data + static_cast<std::size_t>(out->width) * out->height * 3);
  stbi_image_free(data);
  return true;
}

// Share of the row's pixels in which blue leads (sky) or green leads (grass).
inline double ShareOfRow(const Picture& p, int y, int channel) {
  int n = 0;
  for (int x = 0; x < p.width; ++x) {
    const unsigned char* c = p.at(x, y);
    int other1 = c[(channel + 1) % 3], other2 = c[(channel + 2) % 3];
    if (c[channel] > other1 + 10 && c[channel] > other2 + 10) ++n;
  }
  return static_cast<double>(n) / p.width;
}

// The next frame of `window` as a picture (saved as DIR/NAME.png; the frame runs 1/60 s). Kept
// in $DINO_SHOTS_DIR too when that is set, to refresh the docs' pictures from a test's scene.
inline Picture Shot(rt::GameWindow& window, const std::filesystem::path& dir, const std::string& name) {
  const auto file = dir / (name + ".png");
  window.RequestScreenshot(file);
  window.Frame(1.0f / 60.0f);
  EXPECT_TRUE(window.screenshotDone()) << window.screenshotError();
  if (const char* keep = std::getenv("DINO_SHOTS_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  Picture p;
  EXPECT_TRUE(Load(file, &p));
  return p;
}

// What every windowed fixture holds: a scratch folder, the game and its window, closed in that
// order after each test. `Base` is ::testing::Test or a parameterised test.
template <class Base = ::testing::Test>
class WindowFixture : public Base {
 protected:
  void TearDown() override {
    if (host_) host_->Quit();
    window_.reset();
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) window_->Frame(dt);
  }
  Picture Shot(const std::string& name = "shot") { return window_test::Shot(*window_, dir_, name); }

  std::filesystem::path dir_;
  std::unique_ptr<rt::GameHost> host_;
  std::unique_ptr<rt::GameWindow> window_;
};

}  // namespace window_test
