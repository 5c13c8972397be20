#include "game/hud/PlayerProgressBar.h"

#include "engine/scene/SceneObject.h"
#include "game/hud/HudViews.h"

void PlayerProgressBar::Describe(Engine::FieldList<PlayerProgressBar>& f) {
  f.Field("Image", &PlayerProgressBar::Image);
  f.Field("PlayerId", &PlayerProgressBar::PlayerId);
  f.Field("GOForAcivate", &PlayerProgressBar::GOForAcivate);
  f.Field("Text", &PlayerProgressBar::Text);
}

void PlayerProgressBar::Init(Engine::Ecs::World& world, Engine::Ecs::Entity /*screen*/) {
  // Each bar gets an entity of its own so that the bars of one screen stay apart.
  Engine::Ecs::Entity entity = world.NewEntity();
  PlayerProgressBarView& view = entity.Get<PlayerProgressBarView>();
  view.View = this;
  view.PlayerId = PlayerId;
}

void PlayerProgressBar::SetProgress(float progress) {
  // The field is written directly: the image's setter would clamp an overfilled bar.
  if (Engine::Ui::Image* image = Image.Get()) image->FillAmount = progress;
}

void PlayerProgressBar::SetActive(bool value) {
  for (const Engine::ObjectHandle& handle : GOForAcivate) {
    if (Engine::SceneObject* object = handle.Get()) object->SetActive(value);
  }
}

void PlayerProgressBar::SetColor(const Engine::Color& color) {
  if (Engine::Ui::Image* image = Image.Get()) image->Color = color;
}

void PlayerProgressBar::SetName(const std::string& name) {
  if (Engine::Ui::Label* label = Text.Get()) label->SetText(name);
}
