// Checks every .json file under a content folder by the kind its folder gives it
// (scenes/, prefabs/, levels/, settings/, project/; JSON syntax and caps only
// elsewhere) and returns every problem at once: what `rungmark --validate`
// prints before it exits non-zero.
#pragma once

#include <filesystem>

#include "engine/content/ContentError.h"

namespace Engine {

// In file order, each problem once. Reads with a cache of its own, so the game's
// loaded assets are neither used nor changed.
ContentErrors ValidateContent(const std::filesystem::path& root);

}  // namespace Engine
