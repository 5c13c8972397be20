/*
 * Builds a text listing from the component and settings registries, components first. One template
 * walks either registry, writing a line per type and, indented below it, a line per field. A field
 * line joins the name, a readable kind and the default value as JSON.
 */
#include "engine/content/TypeListing.h"

#include "engine/content/FieldJson.h"

namespace Engine {

namespace {

std::string KindText(const FieldMeta& f) {
  std::string kind;
  switch (f.Kind) {
    // Names A and B read "enum (A, B)".
    case FieldKind::Enum: {
      kind = "enum (";
      for (size_t i = 0; i < f.EnumNames.size(); ++i) kind += (i == 0 ? "" : ", ") + f.EnumNames[i].Name;
      kind += ")";
      break;
    }
    case FieldKind::ComponentRef:
      kind = "component reference (" + ContentJson::ReferencedComponentName(f) + ")";
      break;
    case FieldKind::AssetPath:
      kind = "asset path (" + ContentJson::AssetTypeName(*f.ReferencedType) + ")";
      break;
    default:
      kind = std::string(ToString(f.Kind));
  }
  // Kind describes one element, so a list of that enum reads "list of enum (A, B)".
  return f.IsList ? "list of " + kind : kind;
}

template <class Base>
void ListTypes(const TypeRegistry<Base>& registry, const std::string& title, std::string& out) {
  out += title + ":\n";
  const auto types = registry.Types();
  if (types.empty()) out += "  (none registered)\n";
  for (const TypeDescriptor<Base>* type : types) {
    out += "  " + type->Name + "\n";
    for (const FieldInfo<Base>& f : type->Fields) {
      out += "    " + f.Name + ": " + KindText(f) + " = " + ContentJson::ToJson(f, f.Default).dump() + "\n";
    }
  }
}

}  // namespace

std::string ListRegisteredTypes() {
  std::string out;
  ListTypes(ComponentTypes(), "Component types", out);
  ListTypes(SettingsTypes(), "Settings types", out);
  return out;
}

}  // namespace Engine
