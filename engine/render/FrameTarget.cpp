/*
 * Frames are drawn into offscreen renderbuffers that are rebuilt when the requested size changes.
 * A frame goes through BeginDrawing, then Resolve, then Present or BindForReading, because the
 * last two read the resolved framebuffer. Without multisampling both framebuffer names stand for
 * one object and drawing lands there directly. Destruction deletes GL objects, so the context must
 * still be current.
 */
#include "engine/render/FrameTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace Engine {

FrameTarget::FrameTarget(int samples) : _requestedSamples(samples) {}

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
  // Without samples both names are the same framebuffer, which is left for the next line to delete
  // once.
  if (_drawFramebuffer != 0 && _drawFramebuffer != _resolvedFramebuffer) glDeleteFramebuffers(1, &_drawFramebuffer);
  if (_resolvedFramebuffer != 0) glDeleteFramebuffers(1, &_resolvedFramebuffer);
  const unsigned buffers[] = {_drawColor, _drawDepth, _resolvedColor};
  for (unsigned b : buffers) {
    if (b != 0) glDeleteRenderbuffers(1, &b);
  }
  // The zeroes let Release run again harmlessly and make the next BeginDrawing allocate.
  _drawFramebuffer = _drawColor = _drawDepth = _resolvedFramebuffer = _resolvedColor = 0;
}

void FrameTarget::Allocate() {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 where the driver allows 4 gives 4; a request of 0 or 1 gives 0, which selects
  // plain storage below.
  _samples = _requestedSamples > 1 ? std::min(_requestedSamples, static_cast<int>(maxSamples)) : 0;
  if (_samples == 1) _samples = 0;

  glGenRenderbuffers(1, &_resolvedColor);
  glBindRenderbuffer(GL_RENDERBUFFER, _resolvedColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
  glGenFramebuffers(1, &_resolvedFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _resolvedFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolvedColor);

  if (_samples > 0) {
    glGenRenderbuffers(1, &_drawColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _drawColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    glGenFramebuffers(1, &_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _drawColor);
  } else {
    _drawFramebuffer = _resolvedFramebuffer;
  }
  // Depth attaches to whichever framebuffer was bound last above, and its sample count has to
  // match the colour buffer's for the framebuffer to be complete.
  glGenRenderbuffers(1, &_drawDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, _drawDepth);
  if (_samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width, _height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _drawDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Renderer: the frame target cannot be drawn into");
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void FrameTarget::BeginDrawing(int width, int height) {
  // A window of zero size still gets a 1 x 1 target.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != _width || height != _height || _resolvedFramebuffer == 0) {
    Release();
    _width = width;
    _height = height;
    Allocate();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  glViewport(0, 0, _width, _height);
}

void FrameTarget::Resolve() {
  if (_drawFramebuffer == _resolvedFramebuffer) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolvedFramebuffer);
  // GL resolves samples during a blit only between rectangles of equal size, so this cannot also
  // scale. The resolved framebuffer stays bound for drawing afterwards.
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::Present() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolvedFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::BindForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolvedFramebuffer); }

}  // namespace Engine
