/*
 * Plays the win sequence in three timed phases that share one countdown: climb the stairs, move to
 * the finish, turn. Run picks the phase each frame from two flags. The first two phase helpers set
 * the next flag, refill the timer and store the point or rotation that the following phase starts
 * from. While no EndGameState exists, Run clears the flags, so the next end of game begins at the
 * stairs again.
 */
#include "game/race/WinAnimatorSystem.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RaceAiViews.h"

namespace {

const Engine::Vec3 Up(0.0f, 1.0f, 0.0f);

// Elapsed share of a phase of `length` seconds with `left` seconds to go.
float Progress(float length, float left) { return length > 0.0f ? (length - left) / length : 1.0f; }

}  // namespace

void WinAnimatorSystem::Run() {
  // Read before the end-game check and kept afterwards, so the id outlasts the WinInfo entity it
  // came from.
  if (!_winners->IsEmpty()) _lastWin = _winners->Get1(0).WinPlayerId;

  if (_endGame->IsEmpty()) {
    _lerpInited = false;
    _stairsPassed = false;
    _finishPassed = false;
    for (int i : _winnerTag->Iterate()) _winnerTag->GetEntity(i).Del<WinTag>();
    return;
  }

  // The first frame only fills the timer, so the climb starts at progress 0 instead of one frame
  // in.
  if (!_lerpInited) {
    _lerpInited = true;
    _timer = _config.StairsRisingTime;
  } else {
    _timer -= _time->DeltaTime;
  }

  for (int i : _characters->Iterate()) {
    if (_characters->Get1(i).Id != _lastWin) continue;
    Engine::Transform* body = RaceAi::TransformOf(_characters->Get2(i));
    if (body == nullptr) continue;
    if (!_stairsPassed) {
      Climb(i, *body);
    } else if (!_finishPassed) {
      WalkToFinish(i, *body);
    } else {
      Turn(i, *body);
    }
  }
}

void WinAnimatorSystem::Hold(int winner) {
  if (Engine::Rigidbody* rb = _characters->Get3(winner).Rigidbody.Get()) {
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
  }
  if (Engine::NavMeshAgent* agent = _characters->Get1(winner).Agent.Get()) agent->SetEnabled(false);
}

void WinAnimatorSystem::Climb(int winner, Engine::Transform& body) {
  // With a StairsRisingTime of 2 and 0.5 left on the timer, this gives 0.75.
  const float t = Progress(_config.StairsRisingTime, _timer);
  for (int s : _stairs->Iterate()) {
    const Stairs& stairs = _stairs->Get1(s);
    if (stairs.Id != _lastWin) continue;
    const Engine::Transform* base = RaceAi::TransformOf(_stairs->Get2(s));
    const Engine::Transform* anchor = RaceAi::TransformOf(stairs.HolderTransform);
    if (base == nullptr) continue;
    body.SetRotation(Engine::Math::LookRotation(base->Forward()));
    // Without steps to climb (bad content) the top is the staircase's own origin.
    const bool hasTop = anchor != nullptr && stairs.Planks > 0 && stairs.Planks <= anchor->ChildCount();
    // Planks counts from one and children from zero, so 5 planks pick child 4.
    const Engine::Vec3 top = hasTop ? anchor->GetChild(stairs.Planks - 1).Position() : base->Position();
    body.SetPosition(Engine::Math::Lerp(base->Position() + Up, top + Up, t));
    Hold(winner);
    // The next phase gets its full time; whatever this one overran is dropped.
    if (_timer < 0.0f) {
      _stairsPassed = true;
      _timer = _config.FinishMoveTime;
      _stairsUpPoint = top + Up;
    }
  }
}

void WinAnimatorSystem::WalkToFinish(int winner, Engine::Transform& body) {
  const float t = Progress(_config.FinishMoveTime, _timer);
  const Engine::Transform* finish = _finish->IsEmpty() ? nullptr : RaceAi::TransformOf(_finish->Get1(0).FinishPoint);
  // A level without a finish point keeps the winner on top of its staircase.
  const Engine::Vec3 end = finish != nullptr ? finish->Position() : _stairsUpPoint;
  body.SetPosition(Engine::Math::Lerp(_stairsUpPoint, end, t));
  Hold(winner);
  if (_timer < 0.0f) {
    _finishPassed = true;
    _timer = _config.RotateTime;
    // Captured once, so Turn blends from a fixed start and not from its own last result.
    _startRotation = body.Rotation();
    _characters->GetEntity(winner).Get<WinTag>();
  }
}

void WinAnimatorSystem::Turn(int winner, Engine::Transform& body) {
  const float t = Progress(_config.RotateTime, _timer);
  body.SetRotation(Engine::Math::Nlerp(_startRotation, Engine::Math::Euler(0.0f, 180.0f, 0.0f), t));
  Hold(winner);
  // No phase follows, so Turn keeps running until EndGameState is gone.
  if (_timer < 0.0f) _characters->GetEntity(winner).Get<WinTag>();
}
