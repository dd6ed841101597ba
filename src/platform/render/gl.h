// The one include of the OpenGL API (through epoxy, which loads the entry points of the
// context that is current). Only files of render/ and window/ include it.
#pragma once
#include <epoxy/gl.h>
