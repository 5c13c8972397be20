// The one place that includes the GL headers, for the render layer's own sources.
// We call GL through GLVND's libOpenGL with prototypes declared at compile time, so
// the same binary works with a GLX or an EGL context (windowed and offscreen) and
// needs no loader; a phone build would point this at the GLES 3 headers instead.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
