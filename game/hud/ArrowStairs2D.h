// The screen-space guidance arrow: it sits a little way from the player's
// screen point, turned towards the target, and fades as the target comes close.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/screens/AUIEntity.h"

class ArrowStairs2D : public UICoreECS::AUIEntity {
 public:
  Engine::ComponentHandle<Engine::Ui::CanvasGroup> ArrowCanvasGroup;
  Engine::ComponentHandle<Engine::Ui::Image> ArrowImage;

  static void Describe(Engine::FieldList<ArrowStairs2D>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  void SetTargetPos(const Engine::Vec3& pos, bool isStairs);
  void SetOwnerPos(const Engine::Vec3& pos);
  void SetActive(bool value) { _hasTarget = value; }

  bool HasTarget() const { return _hasTarget; }
  bool TargetIsStairs() const { return _targetIsStairs; }
  const Engine::Vec3& DefaultPos() const { return _defaultPos; }
  // One placement as each frame does it; public so a test can place it on demand.
  void Place();

 protected:
  void Awake() override;
  void Update() override { Place(); }

 private:
  Engine::Vec3 _defaultPos{0.0f};
  Engine::ComponentHandle<Engine::Camera> _mainCamera;
  Engine::Vec3 _lastTargetPos{0.0f};
  Engine::Vec3 _lastOwnerPos{0.0f};
  bool _hasTarget = false;
  bool _targetIsStairs = false;
};
