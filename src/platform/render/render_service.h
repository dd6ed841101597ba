// The render service of the windowed game: after the late callbacks of each frame it reads
// what the scene shows (camera, look, the registered visuals of each kind) once, and draws it
// through the renderers, one per kind of drawable, pass by pass. docs/render.md tells the frame.
// It owns every GL object; the game never sees one, and the headless game runs without it.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/file_reader.h"
#include "platform/core/math.h"
#include "platform/core/screen_area.h"
#include "platform/look/device_look.h"
#include "platform/look/rig_look.h"
#include "platform/render/frustum.h"
#include "platform/render/gl.h"

namespace rt::render {

// The passes of a frame, drawn in this order; each renderer draws in the passes it wants.
enum class Pass {
  Sky,          // the background, depth writes off
  Opaque,       // terrain, scenery, models
  Transparent,  // water, blended effects, sorted far to near by their renderer
  Overlay,      // on top of the world: the rifle, the scope, then the screen's widgets
};
inline constexpr int kPassCount = 4;

// What a frame shows, read from the scene once, after the late callbacks: every renderer
// draws from this and the scene objects it registered for, never writing to the game.
struct FrameView {
  // The target being drawn, in pixels: the drawable, or in the world's passes below render
  // scale 1 the smaller framebuffer they draw into.
  int width = 1, height = 1;
  // The window's drawable in every pass: what the screen's widgets, the ads and everything
  // else laid out in screen pixels use, so that no preset moves or hides them.
  int screenWidth = 1, screenHeight = 1;
  // Where the target's first pixel lies in the framebuffer being drawn into: a letterbox's
  // bars to the left and below (docs/ui-input.md); 0 in the world's own smaller framebuffer.
  int originX = 0, originY = 0;
  glm::vec3 eye{0.0f};         // world position of the camera
  glm::vec3 forward{0, 0, 1};  // its forward (+z of its object)
  float fieldOfView = 60;      // degrees, vertical
  float nearClip = 0.3f, farClip = 1500;
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  // The scene's look (SceneLook, or its defaults), night tint already applied to the colours.
  glm::vec3 skyTop{0.0f}, skyHorizon{0.0f}, groundColor{0.0f};
  glm::vec3 lightDirection{0, -1, 0};  // the way the light travels, unit
  glm::vec3 lightColor{1.0f}, ambientColor{0.3f};
  float fogStart = 80, fogEnd = 600;  // fogEnd <= fogStart: no fog
  double time = 0;                    // the unscaled clock (for water and sky motion)
  Frustum frustum;                    // of viewProjection, for culling
  // Nothing beyond this shows (the far clip, or the fog's end when fog is on): culled.
  float visibleDistance = 1500;
  // From the device's quality preset: the share of the drawable the world is drawn at, how far
  // small scenery (grass, bushes, rocks) shows, and how far creatures cast shadows.
  float renderScale = 1;
  float detailDistance = 90;
  float shadowDistance = 120;
};

class RenderService;

// One kind of drawable (sky, terrain, water, scenery, models, overlays). Made when the render
// service starts, with the GL context current; loads its shaders and buffers then.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Once a frame before any pass: read this frame's state of the scene (after the late
  // callbacks), rebuild buffers whose source changed.
  virtual void Prepare(Engine& /*engine*/, const FrameView& /*view*/) {}
  // Draws what this kind shows in `pass` (called for every pass, in order).
  virtual void Draw(Pass pass, const FrameView& view) = 0;
  // After Prepare: whether what this renderer draws this frame hides the whole screen (a
  // loading screen over the world); then no renderer before it draws, in any pass.
  virtual bool CoversScreen() const { return false; }
};

// The renderer kinds, registered by their files at start-up (DINO_RENDERER); the render
// service makes one of each, lower `order` first (and so drawn first within a pass).
class RendererRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Renderer>(RenderService&)>;
  static bool Register(int order, std::string name, Factory factory);
  struct Entry {
    int order;
    std::string name;
    Factory factory;
  };
  static const std::vector<Entry>& Entries();
};

class RenderService : public Service {
 public:
  // Needs the GL context current; makes every registered renderer. Shaders (shaders/) and the
  // font come from `engine`'s assets folder, read through `files` (which outlives the service).
  RenderService(Engine& engine, const FileReader& files);
  ~RenderService() override;

  // The drawable's size in pixels (the window's, times its pixel density). The game's screen
  // is GameScreenIn it: the whole drawable, or a letterboxed band of a portrait one.
  void SetDrawableSize(int width, int height);
  // Frees every GL object while the context still lives; later frames draw nothing.
  void ReleaseGl();

  void OnRender() override;

  Engine& engine() { return engine_; }
  const FileReader& files() const { return files_; }
  std::filesystem::path shaderDir() const;
  const FrameView& lastView() const { return view_; }
  // The rig as the kit describes it, and the device's preset and spinner, this frame (read with
  // the view, once a frame).
  const RigLook& rigLook() const { return rig_; }
  const DeviceLook& deviceLook() const { return device_; }
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // A renderer by its registered name, or nullptr.
  Renderer* Find(const std::string& name) const;
  // Logs a renderer's failure (a shader that does not compile) once per message.
  void ReportError(const std::string& message);

 private:
  void ReadView();
  Engine& engine_;
  const FileReader& files_;
  struct Slot {
    std::string name;
    std::unique_ptr<Renderer> renderer;
  };
  std::vector<Slot> renderers_;
  FrameView view_;
  RigLook rig_;
  DeviceLook device_;
  int drawableW_ = 1, drawableH_ = 1;
  ScreenArea area_;
  std::uint64_t framesDrawn_ = 0;
  std::vector<std::string> reported_;
  bool released_ = false;
  // The world's own framebuffer while the render scale is below 1 (then blown up to the
  // drawable before the overlays, which stay sharp).
  void UseScaledTarget(int width, int height);
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
};

}  // namespace rt::render

// Registers a renderer kind T (constructible from RenderService&), in its own .cpp file:
// DINO_RENDERER(TerrainRenderer, 200).
#define DINO_RENDERER(T, order)                                                                  \
  static const bool dino_renderer_##T = ::rt::render::RendererRegistry::Register(                \
      order, #T, [](::rt::render::RenderService& s) -> std::unique_ptr<::rt::render::Renderer> { \
        return std::make_unique<T>(s);                                                           \
      });
