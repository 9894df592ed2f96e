#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RootPopupViewModel.h"

namespace yumbora {

// A version as dot-separated whole numbers ("1.10", "1.0.3", "2"); nothing for any other text.
std::optional<std::vector<long long>> parseVersion(std::string_view text);
// Negative, zero or positive as `a` is older than, the same as or newer than `b`; missing parts count as 0.
int compareVersions(const std::vector<long long>& a, const std::vector<long long>& b);
// The text of a remote number: whole numbers without a fraction ("2"), others in their shortest form ("1.6").
std::string versionTextOfNumber(double value);

// The two checks that set the gate flags: the remote configuration's "yumboura_version" (0: maintenance;
// otherwise the lowest version allowed to run) and the store's current version.
class VersionChecks {
public:
  // Prepares the remote configuration client (no minimum fetch interval), fetches once and listens for
  // updates; every value read is applied on the main queue.
  static void setupRemoteConfig(const std::shared_ptr<RootPopupViewModel>& gates);
  // Asks the store lookup for the app's version, bypassing caches for this request only.
  static void checkAppStoreVersion(const std::shared_ptr<RootPopupViewModel>& gates);

  // Main queue. 0 sets maintenance; any other version ends maintenance and sets the forced update when the
  // app's version is older. An unreadable app version leaves the forced update as it is.
  static void applyRemoteVersion(RootPopupViewModel& gates, const std::string& remoteVersion,
                                 const std::optional<std::string>& appVersion);
  // Main queue. The prompt follows the store answer: shown when its first result's "version" (text or number)
  // is newer than the app's, hidden when it is not. A failed or unreadable answer changes nothing.
  static void applyAppStoreVersion(RootPopupViewModel& gates, const std::optional<std::string>& error,
                                   const std::optional<std::string>& body, const std::string& appVersion);
};

}  // namespace yumbora
