// The phone SDK layers' place in the main loop: reset when a run starts, ticked
// once a frame on real time (their callbacks arrive here, on the main thread),
// and told when the run ends so that queued metrics are sent.
#pragma once

namespace Engine {
class Scene;
}

namespace Engine::Sdk {

void ResetSdks();
// `scene` is where the mediation SDK's cards live (null: no cards, headless tests).
void UpdateSdks(Scene* scene, double realDelta);
void ShutdownSdks();

}  // namespace Engine::Sdk
