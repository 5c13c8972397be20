/*
 * Supplies readable labels for field kinds and the two program-wide registries, one for components
 * and one for settings.
 */
#include "engine/scene/TypeRegistry.h"

namespace Engine {

std::string_view ToString(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Vec2:
      return "Vec2";
    case FieldKind::Vec3:
      return "Vec3";
    case FieldKind::Quat:
      return "Quat";
    case FieldKind::Color:
      return "Color";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::ObjectRef:
      return "object reference";
    case FieldKind::ComponentRef:
      return "component reference";
    case FieldKind::AssetPath:
      return "asset path";
    case FieldKind::AssetOrComponentRef:
      return "asset path or component reference";
  }
  return "?";
}

// Built on the first call, so registration code can use it at any point of startup, whatever order
// the program's static objects are initialized in.
ComponentRegistry& ComponentTypes() {
  static ComponentRegistry registry;
  return registry;
}

SettingsRegistry& SettingsTypes() {
  static SettingsRegistry registry;
  return registry;
}

}  // namespace Engine
