/*
 * Publishes the widget on its screen's entity as a CollectableCounterView, through which SetCount
 * can be reached to write the number as plain digits.
 */
#include "game/hud/CollectableCounter.h"

#include <string>

#include "game/hud/PickupViews.h"

void CollectableCounter::Describe(Engine::FieldList<CollectableCounter>& f) {
  f.Field("text", &CollectableCounter::text);
}

void CollectableCounter::Init(Engine::Ecs::World&, Engine::Ecs::Entity screen) {
  screen.Get<CollectableCounterView>().View = this;
}

void CollectableCounter::SetCount(int count) {
  if (Engine::Ui::Label* label = text.Get()) label->SetText(std::to_string(count));
}
