// A loading screen's picture.
#include "hunt/props/loading_image.h"

void LoadingImage::Reflect(rt::ClassBuilder<LoadingImage>&) {}
DINO_COMPONENT(LoadingImage)
