/*
 * Ties the render layer's classes to the text names they are looked up by, with components in one
 * registry and settings, RenderQuality among them, in another. It also connects files under
 * models/ to the code that reads them.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/ContentFiles.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterRenderTypes() {
  ComponentTypes().Register<Camera>("Camera");
  ComponentTypes().Register<Light>("Light");
  ComponentTypes().Register<RenderSettings>("RenderSettings");
  ComponentTypes().Register<MeshRenderer>("MeshRenderer");
  ComponentTypes().Register<CharacterRenderer>("CharacterRenderer");
  SettingsTypes().Register<Material>("Material");
  SettingsTypes().Register<RenderQuality>("RenderQuality");
  // ReadModelFile needs no other assets, so the cache goes unused. The declared return type turns
  // its result into a shared Asset pointer.
  RegisterAssetFolder("models/",
                      [](const ContentRoot& root, const std::string& file, ContentErrors& errors,
                         AssetCache&) -> std::shared_ptr<Asset> { return ReadModelFile(root, file, errors); });
}

}  // namespace Engine
