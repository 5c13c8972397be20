/*
 * While a NextLevelState entity exists, Run pairs each character whose Id is -1 with the closest
 * staircase whose Id is also -1, then draws an id and a colour for both. A pass that matches at
 * least one pair sets playersReady, and later frames return early until the state is gone. That
 * absence resets the flag for the next level.
 */
#include "game/race/PlayersSetupSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/race/RaceScene.h"

void PlayersSetupSystem::Run() {
  if (_levelStart->IsEmpty()) {
    playersReady = false;
    idPool.clear();
    return;
  }
  if (playersReady) return;

  const int n = _characters->Count();
  idPool.clear();
  colorIdPool.clear();
  for (int i = 0; i < n; ++i) {
    idPool.push_back(i);
    colorIdPool.push_back(i);
  }

  for (int c : _characters->Iterate()) {
    Character& character = _characters->Get1(c);
    if (character.Id != -1) continue;
    const Engine::Transform* body = RaceScene::TransformOf(_characters->Get2(c));
    const Engine::Vec3 position = body == nullptr ? Engine::Vec3(0.0f) : body->Position();

    int choice = -1;
    // The starting value also limits the reach: a staircase 9999 units away or farther is not
    // chosen.
    float best = 9999.0f;
    for (int s : _stairs->Iterate()) {
      if (_stairs->Get1(s).Id != -1) continue;
      const Engine::Transform* t = RaceScene::TransformOf(_stairs->Get2(s));
      if (t == nullptr) continue;
      const float distance = glm::distance(position, t->Position());
      if (distance < best) {
        best = distance;
        choice = s;
      }
    }
    if (choice < 0) {
      Engine::Log::Error("Not enough stairs!");
      continue;
    }

    playersReady = true;
    Stairs& stairs = _stairs->Get1(choice);
    // The two draws are independent, so id 0 can come with colour 2. Character and staircase share
    // both values, which is how StairsSystem later matches a stack to its owner.
    const int id = Draw(idPool);
    const int colorId = Draw(colorIdPool);
    character.Id = stairs.Id = id;
    character.ColorId = stairs.ColorId = colorId;
    Paint(character, stairs);

    Engine::Ecs::Entity entity = _characters->GetEntity(c);
    if (id != 0) {
      entity.Get<NPC>().Agent = character.Agent;
    } else {
      entity.Get<Player>();
      entity.Get<ArrowOwner>();
      if (Engine::NavMeshAgent* agent = character.Agent.Get()) agent->SetEnabled(false);
      if (Engine::SceneObject* arrow = stairs.Arrow.Get()) arrow->SetActive(true);
    }
  }
}

int PlayersSetupSystem::Draw(std::vector<int>& pool) {
  // The pools start with one entry per character and lose one per matched
  // character, so they cannot run dry here.
  RM_ASSERT(!pool.empty(), "an id pool ran dry");
  const int at = Engine::Random::Range(0, static_cast<int>(pool.size()));
  const int value = pool[static_cast<size_t>(at)];
  // Removing the drawn entry keeps values unique within a pass: taking index 1 from {0, 1, 2}
  // returns 1 and leaves {0, 2}.
  pool.erase(pool.begin() + at);
  return value;
}

void PlayersSetupSystem::Paint(Character& character, Stairs& stairs) const {
  RaceScene::Paint(character.Renderer.Get(), RaceScene::MaterialAt(_colors.Players, character.ColorId));
  RaceScene::Paint(character.AoeRenderer.Get(), RaceScene::MaterialAt(_colors.PlayersAoe, character.ColorId));
  for (const auto& renderer : stairs.Renderers) {
    RaceScene::Paint(renderer.Get(), RaceScene::MaterialAt(_colors.Planks, stairs.ColorId));
  }
}
