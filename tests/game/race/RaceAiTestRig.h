// A race in miniature for the rival, animation, finish and camera tests: a real
// scene with physics and a navigation mesh over flat ground, a world with the
// frame's time service, and builders for characters, staircases and planks.
#pragma once

#include <memory>
#include <string>

#include "engine/ecs/Ecs.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace Tests {

// Systems go in through Add, then Init prepares them and Frame drives them. The builders fill in
// components directly, without templates, so fields that are not set here keep their defaults.
class RaceAiRig {
 public:
  static constexpr float Dt = NavRig::Dt;

  RaceAiRig() : Scene(true) {
    Scene.AddGround();
    Time = std::make_shared<Modules::Utils::TimeService>();
    Group = std::make_unique<Engine::Ecs::SystemGroup>(World, "Test");
    Group->AddService(Time);
  }
  ~RaceAiRig() {
    // The group was built on World, so it goes first. Scene is declared before World and is
    // therefore destroyed after it.
    Group.reset();
    World.Destroy();
  }

  template <class T, class... A>
  T& Add(A&&... args) {
    return Group->Add<T>(std::forward<A>(args)...);
  }
  void Init() { Group->Init(); }
  // The systems' run, then the engine's fixed step, physics and navigation.
  void Frame() {
    // The clock moves before the systems run, and the scene moves after them. A velocity set by a
    // system thus takes effect in the same Frame, while the resulting position reaches the systems
    // in the next one.
    Time->DeltaTime = Dt;
    Time->Time += Dt;
    Group->Run();
    Scene.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  Engine::Ecs::Entity Bind(Engine::SceneObject& object) {
    Engine::Ecs::Entity e = World.NewEntity();
    // Get adds a component that is missing, which is how the builders attach components and tags.
    Modules::ViewHub::SceneView& view = e.Get<Modules::ViewHub::SceneView>();
    view.SceneObject = &object;
    view.Transform = &object.GetTransform();
    return e;
  }

  template <class State>
  Engine::Ecs::Entity EnterState() {
    for (Engine::Ecs::Entity old : _states) {
      // A system may already have destroyed the old state, hence the check. States that systems
      // create themselves are not in this list and are left alone.
      if (old.IsAlive()) old.Destroy();
    }
    _states.clear();
    _states.push_back(Modules::EventGroup::StateFactory::CreateState<State>(World));
    return _states.back();
  }

  // Handles to one built character. The scene owns the objects behind the pointers. Data() would
  // add a blank Character if the entity had lost its own.
  struct Runner {
    Engine::Ecs::Entity Entity;
    Engine::SceneObject* Object = nullptr;
    Engine::SceneObject* Holder = nullptr;
    Engine::Rigidbody* Body = nullptr;
    Engine::NavMeshAgent* Agent = nullptr;
    Character& Data() const { return Entity.Get<Character>(); }
    Engine::Vec3 Position() const { return Object->GetTransform().Position(); }
    void Carry(int count) const {
      for (int i = 0; i < count; ++i) {
        // A bare child with no entity or body, enough for code that counts the holder's children.
        // Calls add up: Carry(2) and then Carry(1) leave three.
        Engine::SceneObject& plank = Object->GetScene().CreateObject("Carried", Holder);
        (void)plank;
      }
    }
  };

  // A character standing at `at` (its feet), with a capsule body, a carry
  // anchor, a sensor at its feet and a navigation agent that starts disabled.
  Runner AddCharacter(const std::string& name, const Engine::Vec3& at, int id, bool rival) {
    Runner r;
    // Created inactive and switched on once its components and children are in place, so it does
    // not start half built.
    Engine::SceneObject& o = Scene.Objects.CreateObject(name, nullptr, false);
    o.GetTransform().SetPosition(at);
    o.SetLayer(CharacterLayer);
    r.Body = &o.AddComponent<Engine::Rigidbody>();
    r.Body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    r.Agent = &o.AddComponent<Engine::NavMeshAgent>();
    r.Agent->SetEnabled(false);
    r.Holder = &Scene.Objects.CreateObject("Holder", &o);
    r.Holder->GetTransform().SetLocalPosition({0.0f, 1.0f, -0.4f});
    Engine::SceneObject& sensor = Scene.Objects.CreateObject("Sensor", &o);
    sensor.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    o.SetActive(true);
    r.Object = &o;

    r.Entity = Bind(o);
    Character& c = r.Entity.Get<Character>();
    // The caller keeps id and role in step: elsewhere in these tests id 0 is the player.
    c.Id = id;
    c.Rigidbody = r.Body;
    c.SensorOrigin = &sensor;
    c.Agent = r.Agent;
    PlankHolder& holder = r.Entity.Get<PlankHolder>();
    holder.HolderTransform = r.Holder;
    r.Entity.Get<Modules::UPhysics::RigidbodyComponent>().Rigidbody = r.Body;
    if (rival) {
      r.Entity.Get<NPC>().Agent = r.Agent;
    } else {
      r.Entity.Get<Player>();
    }
    return r;
  }

  // A staircase at `at` facing +z with `steps` laid steps 1 m apart along its forward axis.
  Engine::Ecs::Entity AddStairs(const Engine::Vec3& at, int id, int steps,
                                const Engine::Quat& rotation = Engine::Math::Identity) {
    Engine::SceneObject& o = Scene.Objects.CreateObject("Stairs");
    o.GetTransform().SetPositionAndRotation(at, rotation);
    Engine::SceneObject& anchor = Scene.Objects.CreateObject("Steps", &o);
    for (int i = 0; i < steps; ++i) {
      Engine::SceneObject& step = Scene.Objects.CreateObject("Step", &anchor);
      // With three steps the local positions are (0, 0.3, 1), (0, 0.6, 2) and (0, 0.9, 3); the
      // rotation of the staircase turns them with it.
      step.GetTransform().SetLocalPosition({0.0f, 0.3f * static_cast<float>(i + 1), 1.0f * static_cast<float>(i + 1)});
    }
    Engine::Ecs::Entity e = Bind(o);
    Stairs& s = e.Get<Stairs>();
    s.Id = id;
    // Planks must match the number of children under the anchor; steps = 0 gives an empty
    // staircase.
    s.Planks = steps;
    s.HolderTransform = &anchor;
    return e;
  }

  // Has no body or collider, so physics queries do not find it. An inactive plank still gets its
  // entity.
  Engine::Ecs::Entity AddPlank(const Engine::Vec3& at, bool active = true) {
    Engine::SceneObject& o = Scene.Objects.CreateObject("Plank", nullptr, active);
    o.GetTransform().SetPosition(at);
    Engine::Ecs::Entity e = Bind(o);
    e.Get<Plank>();
    return e;
  }

  static constexpr int CharacterLayer = 0;

  NavRig Scene;
  Engine::Ecs::World World;
  std::shared_ptr<Modules::Utils::TimeService> Time;
  std::unique_ptr<Engine::Ecs::SystemGroup> Group;

 private:
  std::vector<Engine::Ecs::Entity> _states;
};

}  // namespace Tests
