/*
 * Maps the privacy answer to an integer preference and back. Reading checks for the key first, so
 * a player who was never asked gives Unknown and not Declined.
 */
#include "engine/sdk/Consent.h"

#include "engine/core/Prefs.h"

namespace Engine::Sdk {

ConsentAnswer PrivacyConsent::Stored() {
  PrefsStore& store = Prefs::Store();
  if (!store.HasKey(PrefsKey)) return ConsentAnswer::Unknown;
  const int value = store.GetInt(PrefsKey, -1);
  if (value == 1) return ConsentAnswer::Accepted;
  if (value == 0) return ConsentAnswer::Declined;
  return ConsentAnswer::Unknown;
}

void PrivacyConsent::Store(ConsentAnswer answer) {
  PrefsStore& store = Prefs::Store();
  store.SetInt(PrefsKey, answer == ConsentAnswer::Accepted ? 1 : 0);
  store.Flush();
}

}  // namespace Engine::Sdk
