// A trigger volume under a gap in the course (a moat under falling platforms):
// a runner or a ball that drops into it is put back, at rest, on the nearest of
// the designer's landing spots, so nobody is lost for the rest of the round.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

class FallCatcher final : public Engine::SceneComponent {
 public:
  std::vector<Engine::ObjectHandle> LandingSpots;

  void OnTriggerEnter(Engine::Collider& other) override;
  static void Describe(Engine::FieldList<FallCatcher>& f);

 private:
  const Engine::SceneObject* NearestSpot(const Engine::Vec3& from) const;
};
