// The one place that includes the GL headers, for the render layer's own sources.
// We call GL through GLVND's libOpenGL with prototypes declared at compile time, so
// the same binary works with a GLX or an EGL context (windowed and offscreen) and
// needs no loader. The browser build draws on WebGL 2, which is GLES 3.0, through
// Emscripten's GLES 3 headers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
