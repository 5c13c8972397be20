// Systems: small objects that a SystemGroup injects, initialises and runs. A
// system takes one or more roles (IInitSystem, IRunSystem, IDestroySystem) and
// lists the fields it wants filled as Inject<...> members:
//   class MoveSystem final : public IRunSystem {
//     Inject<World> _world{this, "_world"};
//     InjectFilter<Inc<Mover, SceneView>> _movers{this, "_movers"};
//     Inject<TimeService> _time{this, "_time"};
//    public:
//     void Run() override;
//   };
#pragma once

#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ecs/TypeName.h"

namespace Engine::Ecs {

class InjectField;

// Anything that holds Inject<...> fields; systems are, and so may be plain
// objects (SystemGroup::InjectInto). Not copyable: the fields point back here.
class Injectable {
 public:
  virtual ~Injectable() = default;
  Injectable(const Injectable&) = delete;
  Injectable& operator=(const Injectable&) = delete;

  std::span<InjectField* const> InjectFields() const { return _fields; }

 protected:
  Injectable() = default;

 private:
  friend class InjectField;
  std::vector<InjectField*> _fields;
};

class ISystem : public Injectable {
 public:
  // The demangled name of the system's own type.
  std::string Name() const { return TypeName(typeid(*this)); }
};

class IInitSystem : public virtual ISystem {
 public:
  // Once, when the root group is initialised, after injection.
  virtual void Init() = 0;
};

class IRunSystem : public virtual ISystem {
 public:
  // Every time its group runs.
  virtual void Run() = 0;
};

class IDestroySystem : public virtual ISystem {
 public:
  // When its group is destroyed; members are visited in reverse order.
  virtual void Destroy() = 0;
};

}  // namespace Engine::Ecs
