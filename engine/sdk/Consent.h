// The player's privacy answer, shared by the ad and metrics SDKs: asked once by
// the mediation SDK's consent card and kept in the store.
#pragma once

namespace Engine::Sdk {

enum class ConsentAnswer { Unknown = -1, Declined = 0, Accepted = 1 };

class PrivacyConsent {
 public:
  // Store key: 1 accepted, 0 declined; missing means not asked yet.
  static constexpr const char* PrefsKey = "sdk_privacy_consent";

  // The stored answer; any value other than 0 or 1 counts as not asked.
  static ConsentAnswer Stored();
  // Writes the answer and flushes the store at once.
  static void Store(ConsentAnswer answer);
};

}  // namespace Engine::Sdk
