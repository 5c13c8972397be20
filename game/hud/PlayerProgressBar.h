// One competitor's progress bar in the race HUD: a filled image in the
// competitor's colour, an optional name label and the objects shown while that
// competitor takes part.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/AUIEntity.h"

class PlayerProgressBar : public UICoreECS::AUIEntity {
 public:
  Engine::ComponentHandle<Engine::Ui::Image> Image;
  int PlayerId = 0;
  std::vector<Engine::ObjectHandle> GOForAcivate;
  Engine::ComponentHandle<Engine::Ui::Label> Text;

  static void Describe(Engine::FieldList<PlayerProgressBar>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  // Passed on as it is: a staircase past the target overfills the bar's value.
  void SetProgress(float progress);
  void SetActive(bool value);
  void SetColor(const Engine::Color& color);
  void SetName(const std::string& name);
};
