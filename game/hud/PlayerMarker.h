// The "YOU" tag over the player's runner: a HUD widget that sits above the
// runner's head on screen each frame (so it reads at any distance) and takes the
// player's colour. PlayerMarkerSystem tells it whom to follow.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/screens/AUIEntity.h"

class PlayerMarker : public UICoreECS::AUIEntity {
 public:
  // Tinted with the player's colour (the tag's body and its pointer).
  std::vector<Engine::ComponentHandle<Engine::Ui::Image>> Tinted;
  Engine::ComponentHandle<Engine::Ui::CanvasGroup> Group;
  float HeadHeight = 2.3f;                         // metres above the runner's feet
  static constexpr float CarriedClearance = 0.4f;  // metres over the top plank

  float ScreenLift = 12.0f;  // pixels of a 960-pixel-high screen above that point

  static void Describe(Engine::FieldList<PlayerMarker>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  // The runner to follow (null hides the tag) and the world height of the top of
  // what it carries: the tag sits over the higher of its head and its stack.
  void SetOwner(Engine::ObjectHandle owner, float carriedTop = -1.0e9f) {
    _owner = owner;
    _carriedTop = carriedTop;
  }
  void SetColor(const Engine::Color& color);
  // One placement as each frame does it; public so a test can place it on demand.
  void Place();

 protected:
  void Awake() override;
  void Update() override { Place(); }

 private:
  Engine::ComponentHandle<Engine::Camera> _mainCamera;
  Engine::ObjectHandle _owner;
  float _carriedTop = -1.0e9f;
};

// On the entity of the screen that holds the tag.
struct PlayerMarkerView {
  Engine::ComponentHandle<PlayerMarker> View;
};
