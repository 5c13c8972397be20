/*
 * Reports the use of an unfilled field, naming its owner's type, the field and the value type
 * wanted.
 */
#include "engine/ecs/Inject.h"

#include "engine/core/Assert.h"

namespace Engine::Ecs {

void InjectField::FailNotInjected(const std::string& valueType) const {
  std::string message = TypeName(typeid(*_owner)) + "." + _name + " (" + valueType + ") was not injected";
  ::Engine::AssertFailed("injected", message, __FILE__, __LINE__);
}

}  // namespace Engine::Ecs
