// The SDL window, its GL context and the per-frame loop step.
#include "platform/window/game_window.h"
#include "platform/core/engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/assets/asset_reader.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/host/app_events.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/render/gl.h"
#include "platform/render/render_service.h"
#include "platform/render/screenshot.h"

namespace rt {

struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  render::RenderService* render = nullptr;  // owned by the engine
  SdlInputBackend* input = nullptr;         // owned by the engine's input service
  std::chrono::steady_clock::time_point last{};
  bool started = false;
  bool pads = false;  // the game controller subsystem is ours to quit
};

namespace {
bool SetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

bool GameWindow::DisplayAvailable(std::string* why) {
#if defined(__EMSCRIPTEN__)
  (void)why;
  return true;  // the page's canvas
#endif
  if (SetEnv("SDL_VIDEODRIVER") || SetEnv("DISPLAY") || SetEnv("WAYLAND_DISPLAY")) return true;
  *why = "no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset)";
  return false;
}

GameWindow::GameWindow(GameHost& host) : host_(host), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<GameWindow> GameWindow::Open(GameHost& host, const WindowOptions& options, std::string* why) {
  if (!DisplayAvailable(why)) return nullptr;
  // The window's class is the application identifier, as the desktop entry's StartupWMClass
  // says, so that docks group the window under the game's entry and icon.
  if (auto* device = host.engine().GetService<DeviceService>()) {
    ::setenv("SDL_VIDEO_X11_WMCLASS", device->applicationIdentifier().c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", device->applicationIdentifier().c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GameWindow> w(new GameWindow(host));
  // Gamepads: the pads plugged in now arrive as added devices at the first events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warning(std::string("no gamepads: ") + SDL_GetError());
  else w->impl_->pads = true;
#if defined(__EMSCRIPTEN__)
  // The browser's WebGL 2 is GLES 3.0 (the shaders' GLSL ES 3.00 dialect).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Touches are read as touches; the mouse copies SDL makes of them are dropped by the backend.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's Back reaches the game as a key (read as Esc) instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!w->impl_->window) {
    *why = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    *why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  w->ApplyVsync(options.vsync);
  w->fullscreen_ = options.fullscreen;
  w->title_ = options.title;
  // The device's display settings start as the window does; the game changes them there.
  if (auto* device = host.engine().GetService<DeviceService>()) {
    device->SetFullscreen(options.fullscreen);
    device->SetVsync(options.vsync);
    w->displayChanges_ = device->displayChanges();
    // Links open in the desktop's browser.
    device->SetUrlOpener([](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) == 0) return true;
      Log::Warning(std::string("OpenURL: ") + SDL_GetError());
      return false;
    });
  }

  Engine& engine = host.engine();
  auto* input = engine.GetService<InputService>();
  if (!input) input = engine.AddService<InputService>();
  auto backend = std::make_unique<SdlInputBackend>();
  w->impl_->input = backend.get();
  input->SetBackend(std::move(backend));
  // Installed last, so it draws after the animation service has posed this frame's models.
  w->impl_->render = engine.AddService<render::RenderService>(engine, AssetFiles());
  w->UpdateSizes();
  return w;
}

void GameWindow::ApplyVsync(bool on) {
  vsync_ = on;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
    Log::Warning(std::string("vsync is not available: ") + SDL_GetError());
}

GameWindow::~GameWindow() {
  if (!host_.quit()) {
    if (auto* device = host_.engine().GetService<DeviceService>()) device->SetUrlOpener(nullptr);
    // The engine outlives the window: its renderer must let go of GL before the context goes,
    // and its input of the backend.
    if (impl_->render) impl_->render->ReleaseGl();
    if (auto* input = host_.engine().GetService<InputService>(); input && input->backend() == impl_->input)
      input->SetBackend(nullptr);
  }
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user shuts SDL down whole, so that its helpers (the session bus) let go too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void GameWindow::UpdateSizes() {
  SDL_GetWindowSize(impl_->window, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(impl_->window, &drawableW_, &drawableH_);
  impl_->input->SetWindowSize(windowW_, windowH_, drawableW_, drawableH_);
  impl_->render->SetDrawableSize(drawableW_, drawableH_);
  if (auto* input = host_.engine().GetService<InputService>()) {
    const ScreenArea area = GameScreenIn(drawableW_, drawableH_);
    input->SetScreenSize(area.width, area.height);
    input->SetPixelDensity(PixelDensity());
  }
}

float GameWindow::PixelDensity() const {
#if defined(__ANDROID__)
  // A phone's window is in pixels already; its density is the screen's dots per inch over
  // Android's 160 per dp.
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
    return std::max(1.0f, dpi / 160.0f);
#endif
  // A desktop's window units are dp: a high-density screen gives more drawable pixels per unit.
  return windowW_ > 0 ? std::max(1.0f, static_cast<float>(drawableW_) / static_cast<float>(windowW_)) : 1.0f;
}

void GameWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (auto* device = host_.engine().GetService<DeviceService>()) {
    device->SetFullscreen(on);  // F11 and Alt+Enter as well as the settings
    displayChanges_ = device->displayChanges();
  }
  UpdateSizes();
}

void GameWindow::HandleEvents() {
  Engine& engine = host_.engine();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (HandleLifecycleEvent(engine, e)) continue;
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
          case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        // The window's own keys: F11 and Alt+Enter switch fullscreen.
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
          SetFullscreen(!fullscreen_);
          break;
        }
        impl_->input->Queue(e);
        break;
      default: impl_->input->Queue(e); break;
    }
  }
}

float GameWindow::ElapsedSinceLastFrame() {
  const auto now = std::chrono::steady_clock::now();
  if (!impl_->started) return 1.0f / 60.0f;
  return std::chrono::duration<float>(now - impl_->last).count();
}

void GameWindow::WaitForDrawing() {
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void GameWindow::RequestScreenshot(std::filesystem::path file) {
  screenshotFile_ = std::move(file);
  screenshotPending_ = true;
  screenshotDone_ = false;
  screenshotError_.clear();
}

void GameWindow::SetTitleSuffix(const std::string& suffix) {
  SDL_SetWindowTitle(impl_->window, (title_ + (suffix.empty() ? "" : " — " + suffix)).c_str());
}

bool GameWindow::Frame(float dt) {
  impl_->last = std::chrono::steady_clock::now();
  impl_->started = true;
  HandleEvents();
  if (closed_) return false;
  Engine& engine = host_.engine();
  engine.Frame(dt > Engine::kMaxFrameTime ? Engine::kMaxFrameTime : dt);
  if (screenshotPending_) {
    screenshotPending_ = false;
    screenshotDone_ = true;
    render::SaveScreenshot(screenshotFile_, drawableW_, drawableH_, &screenshotError_);
  }
  SDL_GL_SwapWindow(impl_->window);
  // The game holds the mouse while a hunt runs and lets go on pauses and result panels.
  if (auto* input = engine.GetService<InputService>(); input && input->cursorLocked() != cursorLocked_) {
    cursorLocked_ = input->cursorLocked();
    SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
  }
  auto* device = engine.GetService<DeviceService>();
  // Display settings the game changed this frame (the settings panel, the quality preset):
  // frames wait for the screen when both the player's setting and the preset say so.
  if (device) {
    const bool wantVsync = device->vsync() && device->quality().vsync;
    if (wantVsync != vsync_) ApplyVsync(wantVsync);
    if (device->displayChanges() != displayChanges_) {
      displayChanges_ = device->displayChanges();
      if (device->fullscreen() != fullscreen_) SetFullscreen(device->fullscreen());
    }
  }
  return !(device && device->quitRequested());
}

}  // namespace rt
