/*
 * Passes run start, frame ticks and run end on to the SDK singletons. ShutdownSdks must come
 * before the next ResetSdks, which discards unsent metrics.
 */
#include "engine/sdk/Sdks.h"

#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/Metrics.h"
#include "engine/sdk/Social.h"

namespace Engine::Sdk {

void ResetSdks() {
  Mediation().Reset();
  Metrics().Reset();
  Social().Reset();
}

void UpdateSdks(Scene* scene, double realDelta) {
  Social().Update(realDelta);
  Mediation().Update(scene, realDelta);
}

void ShutdownSdks() { Metrics().SendEventsBuffer(); }

}  // namespace Engine::Sdk
