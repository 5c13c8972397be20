/*
 * Publishes the widget on its screen's entity as a LevelNumberView and writes the given number as
 * it is, so the caller passes it already one-based.
 */
#include "game/hud/LevelNumber.h"

#include <string>

#include "game/hud/HudViews.h"

void LevelNumber::Describe(Engine::FieldList<LevelNumber>& f) { f.Field("TextComponent", &LevelNumber::TextComponent); }

void LevelNumber::Init(Engine::Ecs::World& /*world*/, Engine::Ecs::Entity screen) {
  screen.Get<LevelNumberView>().View = this;
}

void LevelNumber::SetLevel(int level) {
  if (Engine::Ui::Label* label = TextComponent.Get()) label->SetText("Level " + std::to_string(level));
}
