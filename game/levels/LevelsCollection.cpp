#include "game/levels/LevelsCollection.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"

namespace Modules::LevelSpawner {
namespace {
// What the stored order reads as when the key holds no text.
constexpr const char* FallbackSequence = "276357125345";

bool IsDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A remainder that stays an index for a damaged (negative) counter too.
size_t Wrap(int id, int length) { return static_cast<size_t>(((id % length) + length) % length); }
}  // namespace

std::string LevelsCollection::MakeRandomSequence() {
  std::string text;
  // Four-digit numbers from 1234 up: no group starts with 0, so each is 4 digits.
  for (int i = 0; i < 12; ++i) text += std::to_string(Engine::Random::Range(1234, 9876));
  return text;
}

void LevelsCollection::EnsureRandomSequence() const {
  if (randomSequenceIsSet) return;
  Engine::PrefsStore& store = Engine::Prefs::Store();
  std::string text;
  if (store.HasKey(RandomSequenceKey)) text = store.GetString(RandomSequenceKey, FallbackSequence);
  if (!text.empty() && !IsDigits(text)) {
    // A damaged value would index past the catalogue: start a fresh order instead.
    Engine::Log::Error("<color=darkblue>LevelsCollection:</color> stored level order \"" + Engine::Log::Escape(text) +
                       "\" is not digits; drawing a new one");
    text.clear();
  }
  if (text.empty()) {
    text = MakeRandomSequence();
    store.SetString(RandomSequenceKey, text);
    store.Flush();
  }
  randomSequence.clear();
  for (char c : text) randomSequence.push_back(c - '0');
  randomSequenceIsSet = true;
}

std::string LevelsCollection::Get(int id) const {
  RM_ASSERT(!Levels.empty(), "a level catalogue needs at least one level");
  EnsureRandomSequence();
  const int n = static_cast<int>(Levels.size());
  if (id < n) return Levels[Wrap(id, n)];
  const int d = randomSequence[Wrap(id, static_cast<int>(randomSequence.size()))];
  return Levels[Wrap(d, n)];
}

std::string LevelsCollection::GetWithRandomOverFill(int id) const {
  RM_ASSERT(!Levels.empty(), "a level catalogue needs at least one level");
  const int n = static_cast<int>(Levels.size());
  if (id < n) return Levels[Wrap(id, n)];
  return GetRandom();
}

std::string LevelsCollection::GetRandom() const {
  RM_ASSERT(!Levels.empty(), "a level catalogue needs at least one level");
  return Levels[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Levels.size())))];
}

void LevelsCollection::Describe(Engine::FieldList<LevelsCollection>& f) {
  f.Field("Levels", &LevelsCollection::Levels);
}

}  // namespace Modules::LevelSpawner
