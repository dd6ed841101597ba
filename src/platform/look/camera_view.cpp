// The plain viewpoint's fields as scene files name them.
#include "platform/look/camera_view.h"

namespace rt {

void CameraView::Reflect(ClassBuilder<CameraView>& c) {
  c.Field("fieldOfView", &CameraView::fieldOfView);
  c.Field("nearClip", &CameraView::nearClip);
  c.Field("farClip", &CameraView::farClip);
}
DINO_COMPONENT(CameraView)

}  // namespace rt
