// Parsed animation clips kept in the data folder, so a start reads each clip's
// JSON text but parses it only when it changed: parsing the clips was a third of
// a headless start. One file a clip, named by a hash of its text and holding the
// text itself, so a hit is exact; a missing, stale or damaged file is a miss.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace Engine::ClipCache {

// Where the files go; none (the default, and what tests see) keeps no cache.
void SetFolder(std::optional<std::filesystem::path> folder);

// The clip made from exactly `text`, or null.
std::shared_ptr<AnimationClip> Find(std::string_view text);
// Keeps `clip` as what `text` reads as; a folder that cannot be written is left alone.
void Store(std::string_view text, const AnimationClip& clip);

}  // namespace Engine::ClipCache
