/*
 * Keeps the play camera's follow offset such that the player, its staircase and nearby runners fit
 * on screen. While gameplay or the level start is on, Run gathers these as points in a
 * FramingRequest, lets FitFollowOffset solve for an offset and eases the stored _offset towards
 * it. Outside those phases it leaves the camera alone and drops _framing, so that the next framing
 * is taken at once instead of easing from an old one.
 */
#include "game/cameras/CameraFramingSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/race/RaceAiViews.h"

namespace Modules::CameraUtils {

Engine::VirtualCamera* CameraFramingSystem::PlayCamera() const {
  // The same camera the focus system drives: the last one in filter order.
  Engine::VirtualCamera* found = nullptr;
  for (int i : _cameras->Iterate()) {
    if (Engine::VirtualCamera* camera = _cameras->Get1(i).Camera.Get()) found = camera;
  }
  return found;
}

FramingRequest CameraFramingSystem::Request(const Engine::VirtualCamera& camera, const Engine::Vec3& target) const {
  FramingRequest request;
  request.Rotation = camera.PoseRotation();
  request.FieldOfView = camera.PoseFieldOfView();
  if (const Engine::Camera* main = Engine::Camera::Main()) request.Aspect = main->Aspect();
  const float bottom =
      _levelStart->IsEmpty() ? _config.SafeBottom : std::max(_config.SafeBottom, _config.StartSafeBottom);
  request.Safe = {_config.SafeLeft, _config.SafeRight, _config.SafeTop, bottom};
  request.Target = target;
  request.PreferredOffset = _focusConfig.GameplayFollowOffset;
  request.MaxDistance = _config.MaxDistance;
  // With no points FitFollowOffset returns the preferred offset, so the authored framing holds
  // while there is no player.
  if (_player->IsEmpty()) return request;

  const Engine::Vec3 up(0.0f, _config.HeadHeight, 0.0f);
  const Engine::Vec3 player = RaceAi::PositionOf(_player->Get3(0));
  const int playerId = _player->Get2(0).Id;
  request.Points.push_back(player);  // first: held when nothing else fits
  request.Points.push_back(player + up);

  for (int i : _stairs->Iterate()) {
    const Stairs& stairs = _stairs->Get1(i);
    if (stairs.Id != playerId) continue;
    if (const Engine::Transform* center = RaceAi::TransformOf(stairs.Center)) {
      const Engine::Vec3 c = center->Position();
      const float r = stairs.Radius;
      // Four points on the pad's rim stand in for the whole circle.
      for (const Engine::Vec3& d :
           {Engine::Vec3(r, 0, 0), Engine::Vec3(-r, 0, 0), Engine::Vec3(0, 0, r), Engine::Vec3(0, 0, -r)}) {
        request.Points.push_back(c + d);
      }
    }
    if (const Engine::Transform* steps = RaceAi::TransformOf(stairs.HolderTransform);
        steps && steps->ChildCount() > 0) {
      // The last child is taken as the top step, with head height added to leave room for a runner
      // on it.
      request.Points.push_back(steps->GetChild(steps->ChildCount() - 1).Position() + up);
    }
  }

  const float reach = _config.NeighbourRadius * _config.NeighbourRadius;
  for (int i : _characters->Iterate()) {
    if (_characters->Get1(i).Id == playerId) continue;
    const Engine::Vec3 p = RaceAi::PositionOf(_characters->Get2(i));
    const Engine::Vec3 apart = p - player;
    // Distance on the ground, compared squared; height is ignored, so a runner high above the
    // player still counts as near.
    if (apart.x * apart.x + apart.z * apart.z > reach) continue;
    request.Points.push_back(p);
    request.Points.push_back(p + up);
  }
  return request;
}

void CameraFramingSystem::Run() {
  const bool play = !_gameplay->IsEmpty() || !_levelStart->IsEmpty();
  if (!play) {
    _framing = false;
    return;
  }
  Engine::VirtualCamera* camera = PlayCamera();
  if (camera == nullptr || _focus->IsEmpty()) return;
  const Engine::SceneObject* focus = _focus->Get1(0).Transform.Get();
  if (focus == nullptr) return;

  const Engine::Vec3 wanted = FitFollowOffset(Request(*camera, focus->GetTransform().Position()));
  if (!_framing || _config.Smoothing <= 0.0f) {
    _offset = wanted;
    _framing = true;
  } else {
    // Exponential easing, independent of frame rate: at a Smoothing of 0.15 s, a 0.15 s frame
    // covers about 63% of the gap and a 1/60 s frame about 11%.
    const float k = 1.0f - std::exp(-std::max(_time->DeltaTime, 0.0f) / _config.Smoothing);
    _offset += (wanted - _offset) * k;
  }
  camera->SetFollowOffset(_offset);
}

}  // namespace Modules::CameraUtils
