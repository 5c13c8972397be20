// Shrinks an object that leaves play down to nothing, then switches it off.
#pragma once

#include "engine/core/Math.h"

// Added to an entity with a SceneView by whoever wants it gone.
struct Vanishing {
  Engine::Vec3 DefaultScale{0.0f};  // local scale when the effect starts
  float Latency = 0.0f;             // seconds the effect lasts
  float Timer = 0.0f;               // seconds left
};
