// The names of the game's sounds: each is a file content/sounds/<name>.wav or
// .ogg, made by tools/sounds/make_sounds.py.
#pragma once

#include <array>
#include <string_view>

namespace Modules::Sound::Cues {

// Each name serves twice: LoadSounds builds the file path from it and registers the clip under it,
// and callers hand the same constant to Play or PlayMusic. Changing a value therefore means
// renaming its sound file too.
inline constexpr std::string_view Pickup = "pickup";
inline constexpr std::string_view Step = "step";
inline constexpr std::string_view StairsComplete = "stairs_complete";
inline constexpr std::string_view Knockdown = "knockdown";
inline constexpr std::string_view Geyser = "geyser";
inline constexpr std::string_view PlatformCrack = "platform_crack";
inline constexpr std::string_view PlatformFall = "platform_fall";
inline constexpr std::string_view Boost = "boost";
inline constexpr std::string_view Coin = "coin";
inline constexpr std::string_view Win = "win";
inline constexpr std::string_view Lose = "lose";
// Played by the button observer and the sound toggle, not by the cue system.
inline constexpr std::string_view Click = "click";
inline constexpr std::string_view MenuMusic = "music_menu";
inline constexpr std::string_view RaceMusic = "music_race";

// Music sits under the effects.
inline constexpr float MusicGain = 0.45f;

// LoadSounds walks this list, so a new cue must be added here as well or its clip is not loaded.
// The size has to grow with it.
inline constexpr std::array<std::string_view, 14> All = {Pickup,        Step,         StairsComplete, Knockdown, Geyser,
                                                         PlatformCrack, PlatformFall, Boost,          Coin,      Win,
                                                         Lose,          Click,        MenuMusic,      RaceMusic};

}  // namespace Modules::Sound::Cues
