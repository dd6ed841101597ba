// The ads of the simulated networks, drawn over the screens' widgets as clearly marked test
// placeholders: banners and rectangles where they are docked, the open interstitial with its
// close button, the playing videos with their countdown, progress and skip button.
#pragma once
#include <memory>

#include "platform/look/ad_look.h"
#include "platform/render/render_service.h"
#include "platform/render/ui_batch.h"
#include "platform/render/ui_drawer.h"

namespace rt::render {

// The quads of `layout`'s ads, added to `batch` (which the caller has begun). False when the
// atlas ran full (the caller clears it and builds again). No GL.
bool BuildAdQuads(UiBatch& batch, const AdLook& layout);

class AdRenderer : public Renderer {
 public:
  explicit AdRenderer(RenderService& service);
  ~AdRenderer() override;
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;

  // The ads as drawn in the last frame.
  const AdLook& layout() const { return layout_; }

 private:
  UiDrawer drawer_;
  AdLook layout_;
};

}  // namespace rt::render
