// The first level's tutorial arrows: a set of arrow images that follow the
// player's screen point while the level waits for the first drag.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/AUIEntity.h"

class TutorialArrows : public UICoreECS::AUIEntity {
 public:
  std::vector<Engine::ComponentHandle<Engine::Ui::Image>> ArrowImages;
  // Screen rectangles the arrows never cross (the caption): when the player's
  // point would put the arrows over one, they sit just above it instead.
  std::vector<Engine::ComponentHandle<Engine::Ui::RectTransform>> KeepClearOf;

  static void Describe(Engine::FieldList<TutorialArrows>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  // The object whose transform to follow; null (or destroyed) parks the widget.
  void SetOwner(Engine::ObjectHandle owner) { _lastOwner = owner; }
  Engine::ObjectHandle Owner() const { return _lastOwner; }
  const Engine::Vec3& DefaultPos() const { return _defaultPos; }
  // One placement as each physics step does it; public so a test can place it on demand.
  void Follow();

 protected:
  void Awake() override;
  void FixedUpdate() override { Follow(); }

 private:
  Engine::Vec3 _defaultPos{0.0f};
  Engine::ComponentHandle<Engine::Camera> _mainCamera;
  Engine::ObjectHandle _lastOwner;
};
