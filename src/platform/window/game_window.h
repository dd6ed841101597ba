// The game's window: an SDL window with an OpenGL 3.3 core context, the render service and
// the SDL input backend installed into the game's engine, and one call per frame that takes
// the window's events, runs the engine's frame on real time and shows the picture.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/game_host.h"

namespace rt {

struct WindowOptions {
  int width = 1280, height = 720;  // the window's size in its own units
  bool vsync = true;
  bool fullscreen = false;
  std::string title = "dinoscope";
};

class GameWindow {
 public:
  // True when a display can be reached ($SDL_VIDEODRIVER, $DISPLAY or $WAYLAND_DISPLAY is
  // set); else false with the reason.
  static bool DisplayAvailable(std::string* why);
  // Opens the window and installs the renderer and the input backend into `host`'s engine;
  // nullptr, with the reason, when it cannot (no display, no window, no GL 3.3 context).
  static std::unique_ptr<GameWindow> Open(GameHost& host, const WindowOptions& options, std::string* why);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // One frame: the window's events, the engine's frame of `dt` real seconds (the engine
  // clamps it, so a stall does not teleport creatures), then the picture is shown (and saved
  // first when a screenshot was asked for). False once the player closed the window or the
  // game asked to quit; the caller then quits the game (GameHost::Quit).
  bool Frame(float dt);
  // Real seconds since the last Frame (the first frame counts 1/60 s).
  float ElapsedSinceLastFrame();
  // Waits until the GPU has drawn every frame so far (it reads one pixel back): for frame
  // timings that must hold the drawing, where the GPU works apart from the game (a browser's).
  void WaitForDrawing();

  // Saves the next frame as a PNG; screenshotError() then says whether it worked ("" when so).
  void RequestScreenshot(std::filesystem::path file);
  bool screenshotDone() const { return screenshotDone_; }
  const std::string& screenshotError() const { return screenshotError_; }

  // Also what the device's display settings say; the game changes those (DeviceService), and
  // the window applies them at the end of the frame.
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Frames wait for the screen: the device's vsync setting and its quality preset's both on.
  bool vsync() const { return vsync_; }
  // The drawable's size in pixels (the window's size times the screen's density).
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  // Drawable pixels per dp (docs/ads.md): the drawable's width over the window's on a desktop,
  // the screen's dots per inch over 160 on a phone; never below 1.
  float PixelDensity() const;
  // Shows `suffix` after the game's name in the title bar ("" for none).
  void SetTitleSuffix(const std::string& suffix);

 private:
  struct Impl;
  explicit GameWindow(GameHost& host);
  void HandleEvents();
  void UpdateSizes();
  void ApplyVsync(bool on);
  GameHost& host_;
  std::unique_ptr<Impl> impl_;
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  bool fullscreen_ = false;
  bool vsync_ = true;
  unsigned displayChanges_ = 0;
  bool closed_ = false;
  bool cursorLocked_ = false;
  std::filesystem::path screenshotFile_;
  bool screenshotPending_ = false, screenshotDone_ = false;
  std::string screenshotError_;
  std::string title_;
};

}  // namespace rt
