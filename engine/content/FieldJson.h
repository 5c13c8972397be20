// Field values to and from JSON, one rule per field kind, with an exact error
// for anything that does not fit. Internal to the content layer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentTree.h"
#include "engine/scene/Fields.h"

namespace Engine::ContentJson {

struct FieldContext {
  std::string File;
  ContentErrors* Errors = nullptr;
  int Scope = 0;  // the ids references name
  bool AllowReferences = true;
  // Loads the asset at `path` for a field at `pointer`; null after adding errors.
  std::function<std::shared_ptr<const Asset>(const std::string& path, const std::string& pointer)> LoadAsset;
};

// Converts `value` for the field `meta` into `out` (plain kinds and assets) or
// `references` (reference kinds, checked for form only: resolution comes when
// the whole tree is read). False, with errors added, when it does not fit.
bool ReadField(const FieldMeta& meta, const Json& value, const std::string& pointer, const FieldContext& context,
               FieldValue& out, std::vector<ContentReference>& references);

// The value as content would write it (used to list defaults).
Json ToJson(const FieldMeta& meta, const FieldValue& value);

// "Target" for a registered component type, "component" for any.
std::string ReferencedComponentName(const FieldMeta& meta);
// The registered name of a settings type, "Prefab", or the C++ name.
std::string AssetTypeName(const std::type_info& type);

}  // namespace Engine::ContentJson
