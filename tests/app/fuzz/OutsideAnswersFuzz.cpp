// What the outside services answer the version checks: the store lookup's body (first byte even) and a
// remote configuration value (odd), each applied to the gates as the app applies them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/RootPopupViewModel.h"
#include "app/VersionGates.h"
#include "platform/services/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  yumbora::RootPopupViewModel gates;
  if (data[0] % 2 == 0) {
    yumbora::VersionChecks::applyAppStoreVersion(gates, std::nullopt, text, "1.0.0");
  } else {
    platform::services::RemoteConfigValue value(text, platform::services::RemoteConfigSource::remote);
    std::string version = value.stringValue();
    if (!yumbora::parseVersion(version)) version = yumbora::versionTextOfNumber(value.numberValue());
    (void)value.boolValue();
    yumbora::VersionChecks::applyRemoteVersion(gates, version, "1.0.0");
  }
  return 0;
}
