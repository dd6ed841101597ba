// The screen's draw: one batch of quads over the frame.
#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/log.h"

namespace rt::render {

UiRenderer::UiRenderer(RenderService& service) : drawer_(service), device_(service.deviceLook()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Prepare(Engine& engine, const FrameView& view) {
  const double now = engine.unscaledTime();
  if (firstFrame_ < 0) firstFrame_ = now;
  ScreenOverlays overlays;
  overlays.spinner = device_.spinner;
  overlays.spinnerSmall = device_.spinnerSmall;
  overlays.spinnerInversed = device_.spinnerInversed;
  overlays.time = now;
  // The notice shows from the first frame, and again from when it changes (a store that lost
  // its file mid-run says so).
  if (const auto* source = LookSource<NoticeLook>::Of(&engine)) source->Describe(notice_);
  if (notice_.text != lastNotice_) {
    lastNotice_ = notice_.text;
    firstFrame_ = now;
  }
  const double shown = now - firstFrame_;
  if (!lastNotice_.empty() && shown < kNoticeSeconds) {
    overlays.notice = lastNotice_;
    overlays.noticeAlpha = static_cast<float>(std::min(1.0, (kNoticeSeconds - shown) / kNoticeFade));
  }
  overlays.cornerText = cornerText_;
  drawer_.batch().Build(engine, view.screenWidth, view.screenHeight, overlays);
  drawer_.Upload();
}

void UiRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass == Pass::Overlay) drawer_.Draw(view);
}

DINO_RENDERER(UiRenderer, 900)

void ScreenText(Engine& engine, std::string text) {
  // Without the service or the renderer, ui is null and the text is dropped.
  auto* service = engine.GetService<RenderService>();
  if (auto* ui = service ? dynamic_cast<UiRenderer*>(service->Find("UiRenderer")) : nullptr)
    ui->SetCornerText(std::move(text));
}

}  // namespace rt::render
