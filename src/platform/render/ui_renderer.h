// The screen's widgets, drawn last in the overlay pass over everything else: the quads of
// the frame's UiBatch in one draw call, glyphs from one atlas texture. Also the activity
// spinner while the device says it runs, the notice the game host describes (look/notice_look.h:
// a store that cannot save, for a few seconds at start) and a corner line the app sets (the
// frame time with --fps).
#pragma once
#include <memory>
#include <string>

#include "platform/look/notice_look.h"
#include "platform/render/render_service.h"
#include "platform/render/ui_batch.h"
#include "platform/render/ui_drawer.h"

namespace rt::render {

class UiRenderer : public Renderer {
 public:
  // How long the store's notice shows, counted from the first frame drawn, and its fade.
  static constexpr double kNoticeSeconds = 6.0;
  static constexpr double kNoticeFade = 0.5;

  explicit UiRenderer(RenderService& service);
  ~UiRenderer() override;
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;
  bool CoversScreen() const override { return drawer_.batch().coversScreen(); }

  void SetCornerText(std::string text) { cornerText_ = std::move(text); }
  const UiBatch& batch() const { return drawer_.batch(); }

 private:
  UiDrawer drawer_;
  const DeviceLook& device_;  // this frame's, as the render service read it with the view
  std::string cornerText_;
  NoticeLook notice_;
  double firstFrame_ = -1;  // unscaled time of the first frame drawn, or of the notice's last change
  std::string lastNotice_;  // the notice as last drawn
};

// Shows one short line small at the top-left of `engine`'s window, over everything ("" hides
// it); the app shows the frame time there. Does nothing without a window.
void ScreenText(Engine& engine, std::string text);

}  // namespace rt::render
