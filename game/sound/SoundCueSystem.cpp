/*
 * Turns changes in game state into sounds by comparing snapshots. Characters and
 * StairsAndPlatforms each build a fresh map of how their entities look now, compare it with last
 * frame's map, play sounds for the differences and then keep the new map. States holds no snapshot
 * and reacts to which entities exist at the moment. Characters has to run first, because it finds
 * the player id that the staircase check relies on.
 */
#include "game/sound/SoundCueSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/race/WinTarget.h"
#include "game/sound/SoundCues.h"

namespace Modules::Sound {

using Engine::MainAudio;

float SoundCueSystem::PickupPitch(int stackSize) {
  return std::min(MaxPickupPitch, 1.0f + PickupPitchStep * static_cast<float>(std::max(0, stackSize - 1)));
}

// Steps climb a little too, over a gentler range; every eighth starts low again.
float SoundCueSystem::StepPitch(int stepsLaid) {
  // Step 1 gives 0.9, step 8 gives 1.25 and step 9 is back at 0.9.
  return 0.9f + 0.05f * static_cast<float>(std::max(0, stepsLaid - 1) % 8);
}

void SoundCueSystem::Run() {
  Characters();
  StairsAndPlatforms();
  States();
}

void SoundCueSystem::Characters() {
  std::map<Key, CharacterSeen> seen;
  for (int i : _runners->Iterate()) {
    const Engine::Ecs::Entity e = _runners->GetEntity(i);
    const bool player = e.Has<Player>();
    if (player) _playerId = _runners->Get1(i).Id;
    CharacterSeen now;
    const Engine::SceneObject* anchor = _runners->Get2(i).HolderTransform.Get();
    now.Stack = anchor != nullptr ? anchor->GetTransform().ChildCount() : 0;
    now.Knocked = e.Has<Knockdown>();
    now.Lifted = e.Has<Geysered>();
    now.BoostLeft = e.Has<Boosted>() ? e.Get<Boosted>().Timer : 0.0f;
    // Stored before the first-sight check below, so a new entity has a baseline to compare with
    // next frame.
    seen[KeyOf(e)] = now;

    auto before = _characters.find(KeyOf(e));
    if (before == _characters.end()) continue;  // first sight: nothing happened yet
    const CharacterSeen& was = before->second;
    const float gain = player ? 1.0f : RivalGain;
    if (player && now.Stack > was.Stack) MainAudio().Play(Cues::Pickup, 0.8f, PickupPitch(now.Stack));
    if (now.Knocked && !was.Knocked) MainAudio().Play(Cues::Knockdown, gain);
    if (now.Lifted && !was.Lifted) MainAudio().Play(Cues::Geyser, 0.8f * gain);
    // A boost taken sets the time left back up.
    if (now.BoostLeft > was.BoostLeft + 1e-3f) MainAudio().Play(Cues::Boost, gain);
  }
  // Replacing the whole map also forgets entities that are gone.
  _characters = std::move(seen);
}

void SoundCueSystem::StairsAndPlatforms() {
  const int target = WinTarget(*_levelConfigs, _stairsConfig);
  std::map<Key, StairsSeen> seen;
  for (int i : _stairs->Iterate()) {
    const Engine::Ecs::Entity e = _stairs->GetEntity(i);
    const Stairs& stairs = _stairs->Get1(i);
    // Without a positive target no staircase counts as complete; otherwise a target of 0 would
    // complete an empty one.
    StairsSeen now{stairs.Planks, target > 0 && stairs.Planks >= target};
    seen[KeyOf(e)] = now;
    auto before = _stairsSeen.find(KeyOf(e));
    if (before == _stairsSeen.end() || stairs.Id != _playerId || _playerId < 0) continue;
    if (now.Planks > before->second.Planks) {
      // Numbering restarts only when the queue is empty: going from 4 planks to 7 queues knocks
      // for steps 5, 6 and 7, at pitches 1.1, 1.15 and 1.2.
      if (_queuedSteps == 0) _nextStep = before->second.Planks + 1;
      _queuedSteps = std::min(MaxQueuedSteps, _queuedSteps + now.Planks - before->second.Planks);
    }
    if (now.Complete && !before->second.Complete) _completePending = true;
  }
  _stairsSeen = std::move(seen);
  // Counted down before the test, so after a knock on frame 10 the next knock or the chime can
  // come on frame 13.
  if (_stepWait > 0) --_stepWait;
  if (_queuedSteps > 0 && _stepWait == 0) {
    MainAudio().Play(Cues::Step, 0.9f, StepPitch(_nextStep++));
    --_queuedSteps;
    _stepWait = FramesBetweenSteps;
  } else if (_queuedSteps == 0 && _stepWait == 0 && _completePending) {
    // The chime for the finished staircase follows its last knock.
    MainAudio().Play(Cues::StairsComplete);
    _completePending = false;
  }

  std::map<Key, bool> trembling;
  for (int i : _platforms->Iterate()) {
    const Key key = KeyOf(_platforms->GetEntity(i));
    const bool now = _platforms->Get1(i).Tremor;
    auto before = _trembling.find(key);
    // A platform first seen already trembling makes no crack.
    if (before != _trembling.end()) {
      if (now && !before->second) MainAudio().Play(Cues::PlatformCrack, 0.8f);
      if (!now && before->second) MainAudio().Play(Cues::PlatformFall, 0.8f);  // the end of a tremor is the fall
    }
    trembling[key] = now;
  }
  _trembling = std::move(trembling);
}

void SoundCueSystem::States() {
  // Landed coins wait one frame for the counter, so each is seen here once.
  if (!_coins->IsEmpty()) MainAudio().Play(Cues::Coin, 0.7f);
  if (!_won->IsEmpty()) MainAudio().Play(Cues::Win);
  if (!_lost->IsEmpty()) MainAudio().Play(Cues::Lose);
  MainAudio().PlayMusic(_playing->IsEmpty() ? Cues::MenuMusic : Cues::RaceMusic, Cues::MusicGain);
}

}  // namespace Modules::Sound
