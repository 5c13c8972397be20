/*
 * Answers questions about the race by querying the ECS world's filters afresh on each call, so a
 * RaceView holds only a world reference and can be built for a single poll. The world comes from
 * an EcsStartup component in the scene, found by a full search or through WorldFinder, which tries
 * its remembered handle first. Missing entities give an empty optional, an empty list, zero, -1 or
 * a default instead of an error.
 */
#include "game/autoplay/RaceView.h"

#include "engine/scene/Scene.h"
#include "game/frame/EcsStartup.h"
#include "game/game_flow/GameStates.h"
#include "game/levels/LevelAssetLoad.h"
#include "game/levels/LevelSignals.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

namespace Modules::Autoplay {

using namespace Engine::Ecs;
using namespace Modules::EventGroup;
using Modules::ViewHub::SceneView;

namespace {

Engine::Vec3 PositionOf(const Engine::ObjectHandle& handle) {
  Engine::SceneObject* object = handle.Get();
  return object != nullptr ? object->GetTransform().Position() : Engine::Vec3(0.0f);
}

template <class T>
void Consider(World& world, RaceState kind, RaceState& best, Entity& bestEntity) {
  // A match overwrites what an earlier call found and no match leaves it alone, so the order of
  // the calls decides between kinds.
  auto& states = world.GetFilter<Inc<T, GameState>>();
  for (int i : states.Iterate()) {
    Entity e = states.GetEntity(i);
    // Ids are reused, so "newest" is not "highest id"; the filter keeps states in
    // the order they joined, and a frame holds one state but for a moment.
    best = kind;
    bestEntity = e;
  }
}

}  // namespace

World* WorldFinder::Find(Engine::Scene& scene) {
  // A null handle, or a startup that has no world, leads to a fresh search of the scene.
  if (Root::ECS::EcsStartup* startup = _startup.Get(); startup != nullptr && startup->GetWorld() != nullptr)
    return startup->GetWorld();
  for (Root::ECS::EcsStartup* startup : scene.FindComponents<Root::ECS::EcsStartup>()) {
    if (startup->GetWorld() == nullptr) continue;
    _startup = startup;
    return startup->GetWorld();
  }
  return nullptr;
}

World* RaceView::FindWorld(Engine::Scene& scene) {
  for (Root::ECS::EcsStartup* startup : scene.FindComponents<Root::ECS::EcsStartup>()) {
    if (startup->GetWorld() != nullptr) return startup->GetWorld();
  }
  return nullptr;
}

// Later calls win over earlier ones: with GamePlayState and EndGameState both present, the result
// is EndGame and its entity. With no state at all it is None and a default entity.
std::pair<RaceState, Entity> RaceView::Current() const {
  RaceState best = RaceState::None;
  Entity entity;
  Consider<NextLevelState>(_world, RaceState::NextLevel, best, entity);
  Consider<RestartRoundState>(_world, RaceState::Restart, best, entity);
  Consider<GamePlayState>(_world, RaceState::GamePlay, best, entity);
  Consider<EndGameState>(_world, RaceState::EndGame, best, entity);
  Consider<RoundCompletedState>(_world, RaceState::RoundCompleted, best, entity);
  Consider<RoundFailedState>(_world, RaceState::RoundFailed, best, entity);
  return {best, entity};
}

RaceState RaceView::State() const { return Current().first; }

Entity RaceView::StateEntity() const { return Current().second; }

std::optional<RaceView::Runner> RaceView::Player() const {
  auto& players = _world.GetFilter<Inc<::Player, Character, SceneView>>();
  if (players.Count() == 0) return std::nullopt;
  Runner runner;
  Entity e = players.GetEntity(0);
  const SceneView& view = e.Get<SceneView>();
  if (view.Transform == nullptr || !view.SceneObject.IsAlive()) return std::nullopt;
  runner.Position = view.Transform->Position();
  runner.Id = e.Get<Character>().Id;
  // Carried planks are counted as the children of the holder's anchor; without a PlankHolder or a
  // live anchor the count stays 0.
  if (e.Has<PlankHolder>()) {
    if (Engine::SceneObject* anchor = e.Get<PlankHolder>().HolderTransform.Get())
      runner.Carried = anchor->GetTransform().ChildCount();
  }
  return runner;
}

std::optional<Engine::Vec3> RaceView::StairsCenter(int id) const {
  auto& stairs = _world.GetFilter<Inc<Stairs>>();
  for (int i : stairs.Iterate()) {
    const Stairs& s = stairs.Get1(i);
    // PositionOf would turn a dead centre into the world origin, so that case is skipped and ends
    // as nullopt.
    if (s.Id == id && s.Center.IsAlive()) return PositionOf(s.Center);
  }
  return std::nullopt;
}

int RaceView::StairsPlanks(int id) const {
  auto& stairs = _world.GetFilter<Inc<Stairs>>();
  for (int i : stairs.Iterate())
    if (stairs.Get1(i).Id == id) return stairs.Get1(i).Planks;
  return 0;
}

std::vector<Engine::Vec3> RaceView::FreePlanks() const {
  std::vector<Engine::Vec3> out;
  auto& planks = _world.GetFilter<Inc<Plank, SceneView>>();
  for (int i : planks.Iterate()) {
    const Plank& plank = planks.Get1(i);
    const SceneView& view = planks.Get2(i);
    // A plank in a holder, or with time left on its timer, is not free yet. The view checks must
    // come before SceneObject is dereferenced below.
    if (plank.InHolder || plank.Timer > 0.0f || view.Transform == nullptr || !view.SceneObject.IsAlive()) continue;
    if (!view.SceneObject->ActiveInHierarchy()) continue;
    out.push_back(view.Transform->Position());
  }
  return out;
}

int RaceView::Target() const {
  auto& configs = _world.GetFilter<Inc<LevelConfig>>();
  // A missing config or a target of zero or less falls back to 10.
  if (configs.Count() > 0 && configs.Get1(0).PlanksForWin > 0) return configs.Get1(0).PlanksForWin;
  return 10;
}

int RaceView::Winner() const {
  auto& wins = _world.GetFilter<Inc<WinInfo>>();
  // Id 0 is a real competitor, so "no winner" has to be -1.
  return wins.Count() > 0 ? wins.Get1(0).WinPlayerId : -1;
}

std::optional<std::string> RaceView::FailedLevel() const {
  auto& failed = _world.GetFilter<Inc<LevelSpawner::LevelAssetLoad, LevelSpawner::LevelLoadFailedTag>>();
  if (failed.Count() == 0) return std::nullopt;
  return failed.Get1(0).TargetAddres;
}

}  // namespace Modules::Autoplay
