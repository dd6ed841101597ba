// A loading screen's picture.
#include "hunt/loading_image.h"

void LoadingImage::Reflect(rt::ClassBuilder<LoadingImage>&) {}
DINO_COMPONENT(LoadingImage)
