// Where a frame is drawn: a multisampled colour and depth target (smooth edges on
// the low-poly shapes), resolved into a plain colour target that screenshots
// read and that is copied to the window. Sized on demand.
#pragma once

namespace Engine {

class FrameTarget {
 public:
  // `samples` of 0 or 1 draws without multisampling. Needs a current GL context.
  explicit FrameTarget(int samples);
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Makes the buffers `width` x `height` (when they are not already) and binds
  // the drawing target with its viewport.
  void BeginDrawing(int width, int height);
  // Resolves the samples into the colour target.
  void Resolve();
  // Copies the resolved picture to the window's framebuffer.
  void Present() const;
  // Binds the resolved picture for glReadPixels.
  void BindForReading() const;

  int Width() const { return _width; }
  int Height() const { return _height; }
  int Samples() const { return _samples; }
  unsigned DrawFramebuffer() const { return _drawFramebuffer; }

 private:
  void Release();
  void Allocate();

  int _requestedSamples;
  int _samples = 0;
  int _width = 0;
  int _height = 0;
  unsigned _drawFramebuffer = 0;  // the multisampled one; the resolved one without samples
  unsigned _drawColor = 0;
  unsigned _drawDepth = 0;
  unsigned _resolvedFramebuffer = 0;
  unsigned _resolvedColor = 0;
};

}  // namespace Engine
