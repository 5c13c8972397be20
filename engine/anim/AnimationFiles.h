// Reading animation content (content/animations/): "*.clip.json" files into
// clips and "*.controller.json" files into controllers, with errors that name
// the file and the JSON pointer. RegisterAnimTypes() registers the Animator and
// the folder's reader.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/scene/AssetCache.h"

namespace Engine {

std::shared_ptr<AnimationClip> ReadAnimationClip(std::string_view text, const std::string& file, ContentErrors& errors);
// Clips named by the states load through `cache`.
std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, const std::string& file,
                                                           ContentErrors& errors, AssetCache& cache);

void RegisterAnimTypes();

}  // namespace Engine
