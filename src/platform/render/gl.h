// The one include of the OpenGL API: through epoxy on the desktop (it loads the entry points of
// the context that is current), the GLES 3.0 header in the browser (WebGL 2). Only files of
// render/ and window/ include it.
#pragma once
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
