// A small race for the set-up, control, plank, stack and staircase tests: a real
// scene with physics over flat ground, a world with the frame's time service and
// builders that spawn characters, planks and staircases through their templates.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/ecs/Ecs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/CharacterTemplate.h"
#include "game/race/PlankTemplate.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceSettings.h"
#include "game/race/StairsTemplate.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace Tests {

class RaceCoreRig {
 public:
  static constexpr float Dt = NavRig::Dt;
  static constexpr int PlankLayer = 10;
  static constexpr int WallLayer = 12;

  RaceCoreRig() : Scene(true) {
    Engine::PhysicsLayers layers;
    layers.SetName(PlankLayer, "Plank");
    layers.SetName(WallLayer, "Wall");
    Scene.Physics->SetLayers(layers);
    Scene.AddGround();
    Container = &Scene.Objects.CreateObject("Level");
    Time = std::make_shared<Modules::Utils::TimeService>();
    Group = std::make_unique<Engine::Ecs::SystemGroup>(World, "Test");
    Group->AddService(Time);
    Engine::Random::Seed(7);
  }
  ~RaceCoreRig() {
    Group.reset();
    World.Destroy();
  }

  template <class T, class... A>
  T& Add(A&&... args) {
    return Group->Add<T>(std::forward<A>(args)...);
  }
  void Init() { Group->Init(); }
  // The systems' run, then the engine's fixed step and physics.
  void Frame(float dt = Dt) {
    Time->DeltaTime = dt;
    Time->Time += dt;
    Group->Run();
    Scene.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  template <class State>
  Engine::Ecs::Entity EnterState() {
    for (Engine::Ecs::Entity old : _states) {
      if (old.IsAlive()) old.Destroy();
    }
    _states.clear();
    _states.push_back(Modules::EventGroup::StateFactory::CreateState<State>(World));
    return _states.back();
  }
  void ClearStates() {
    for (Engine::Ecs::Entity old : _states) {
      if (old.IsAlive()) old.Destroy();
    }
    _states.clear();
  }

  struct Runner {
    Engine::Ecs::Entity Entity;
    Engine::SceneObject* Object = nullptr;
    Engine::SceneObject* Holder = nullptr;
    Engine::Rigidbody* Body = nullptr;
    Character& Data() const { return Entity.Get<Character>(); }
    Engine::Transform& Anchor() const { return Holder->GetTransform(); }
  };

  // A character under the level container, spawned by its template: a capsule
  // body standing on the ground at `at`, a carry anchor on its back, a sensor
  // at its feet, an agent, renderers and an animator.
  Runner AddCharacter(const std::string& name, const Engine::Vec3& at) {
    Runner r;
    Engine::SceneObject& o = Scene.Objects.CreateObject(name, Container, false);
    o.GetTransform().SetPosition(at);
    r.Body = &o.AddComponent<Engine::Rigidbody>();
    r.Body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    o.AddComponent<Engine::CapsuleCollider>().SetCenter({0.0f, 1.0f, 0.0f});
    auto& agent = o.AddComponent<Engine::NavMeshAgent>();
    r.Holder = &Scene.Objects.CreateObject("Holder", &o);
    r.Holder->GetTransform().SetLocalPosition({0.0f, 1.2f, -0.4f});
    Engine::SceneObject& sensor = Scene.Objects.CreateObject("Sensor", &o);
    sensor.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    auto& body = o.AddComponent<Engine::CharacterRenderer>();
    Engine::SceneObject& ring = Scene.Objects.CreateObject("Ring", &o);
    auto& aoe = ring.AddComponent<Engine::MeshRenderer>();
    auto& t = o.AddComponent<CharacterTemplate>();
    t.Rigidbody = r.Body;
    t.HolderTransform = r.Holder;
    t.Offset = {0.0f, 0.25f, 0.0f};
    t.Agent = &agent;
    t.SensorOrigin = &sensor;
    t.Renderer = &body;
    t.AoeRenderer = &aoe;
    o.SetActive(true);
    r.Object = &o;
    r.Entity = Spawn(t);
    r.Entity.Get<Modules::UPhysics::RigidbodyComponent>().Rigidbody = r.Body;
    return r;
  }
  // Gives an already spawned character its competitor id and the player's or a rival's tag.
  static void MakeCompetitor(const Runner& r, int id) {
    r.Data().Id = id;
    if (id == 0) {
      r.Entity.Get<Player>();
    } else {
      r.Entity.Get<NPC>();
    }
  }

  // A free plank (box body on the plank layer) spawned by its template.
  Engine::Ecs::Entity AddPlank(const Engine::Vec3& at, bool active = true) {
    Engine::SceneObject& o = Scene.Objects.CreateObject("Plank", Container, false);
    o.SetLayer(PlankLayer);
    o.GetTransform().SetPosition(at);
    auto& body = o.AddComponent<Engine::Rigidbody>();
    o.AddComponent<Engine::BoxCollider>().SetSize({0.4f, 0.1f, 1.0f});
    auto& renderer = o.AddComponent<Engine::MeshRenderer>();
    auto& t = o.AddComponent<PlankTemplate>();
    t.Renderer = &renderer;
    o.SetActive(true);
    Engine::Ecs::Entity e = Spawn(t);
    e.Get<Modules::UPhysics::RigidbodyComponent>().Rigidbody = &body;
    if (!active) o.SetActive(false);
    return e;
  }
  // Puts a free plank straight onto a character's stack, as a pickup leaves it.
  // Whether the physics world holds the plank's collider (a query at its place finds it).
  bool InPhysics(Engine::Ecs::Entity plank) {
    Engine::SceneObject& o = ObjectOf(plank);
    const auto* collider = o.GetComponent<Engine::Collider>();
    for (Engine::Collider* c : Scene.Physics->OverlapSphere(o.GetTransform().Position(), 0.05f))
      if (c == collider) return true;
    return false;
  }
  static void Load(const Runner& r, Engine::Ecs::Entity plank) {
    Engine::SceneObject* o = plank.Get<Modules::ViewHub::SceneView>().SceneObject.Get();
    o->GetTransform().SetParent(r.Holder ? &r.Holder->GetTransform() : nullptr, true);
    Engine::Rigidbody* body = o->GetComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    RaceScene::SetInPhysics(*o, false);  // as a pickup leaves it
    plank.Get<Plank>().InHolder = true;
  }

  // A staircase spawned by its template: a step anchor and a drop-off zone
  // centred at `at`.
  Engine::Ecs::Entity AddStairs(const Engine::Vec3& at, float radius = 1.5f, int ghosts = 0) {
    Engine::SceneObject& o = Scene.Objects.CreateObject("Stairs", Container, false);
    o.GetTransform().SetPosition(at);
    Engine::SceneObject& anchor = Scene.Objects.CreateObject("Steps", &o);
    Engine::SceneObject& center = Scene.Objects.CreateObject("Center", &o);
    Engine::SceneObject& arrow = Scene.Objects.CreateObject("Arrow", &o, false);
    Engine::SceneObject& part = Scene.Objects.CreateObject("Rail", &o);
    auto& t = o.AddComponent<StairsTemplate>();
    t.HolderTransform = &anchor;
    t.Offset = {0.0f, 0.3f, 0.5f};
    t.Center = &center;
    t.Radius = radius;
    t.Arrow = &arrow;
    t.Renderers = {&part.AddComponent<Engine::MeshRenderer>()};
    for (int i = 0; i < ghosts; ++i) t.Ghosts.push_back(&Scene.Objects.CreateObject("Ghost", &o, false));
    o.SetActive(true);
    return Spawn(t);
  }

  template <class Template>
  Engine::Ecs::Entity Spawn(Template& t) {
    Engine::Ecs::Entity e = World.NewEntity();
    t.Spawn(e, World);
    Scene.Objects.EndOfFrame();  // the template's removal is carried out
    return e;
  }

  static Engine::SceneObject& ObjectOf(Engine::Ecs::Entity e) {
    return *e.Get<Modules::ViewHub::SceneView>().SceneObject.Get();
  }

  // Colour tables with `n` distinct entries each.
  static std::shared_ptr<ColorConfig> Colors(int n) {
    auto colors = std::make_shared<ColorConfig>();
    auto material = [](const std::string& name, float shade) {
      auto m = std::make_shared<Engine::Material>();
      m->SetName(name);
      m->Color = Engine::Color(shade, 0.5f, 0.5f, 1.0f);
      return Engine::AssetRef<Engine::Material>{name, m};
    };
    colors->DefaultPlank = material("neutral", 0.0f);
    for (int i = 0; i < n; ++i) {
      const float shade = 0.1f + 0.1f * static_cast<float>(i);
      colors->Planks.push_back(material("plank" + std::to_string(i), shade));
      colors->Players.push_back(material("body" + std::to_string(i), shade));
      colors->PlayersAoe.push_back(material("ring" + std::to_string(i), shade));
    }
    return colors;
  }

  NavRig Scene;
  Engine::SceneObject* Container = nullptr;
  Engine::Ecs::World World;
  std::shared_ptr<Modules::Utils::TimeService> Time;
  std::unique_ptr<Engine::Ecs::SystemGroup> Group;

 private:
  std::vector<Engine::Ecs::Entity> _states;
};

}  // namespace Tests
