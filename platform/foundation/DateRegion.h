#pragma once

#include <optional>
#include <string>

namespace platform::foundation {

// The device's region settings: the locale and time zone that person-facing
// dates, ordinals and weekday names follow. en_GB and Europe/London unless
// $YUMBORA_LOCALE / $YUMBORA_TIMEZONE say otherwise, or a test overrides them.
class DeviceRegion {
public:
  static std::string localeIdentifier();
  static std::string timeZoneIdentifier();

  // Overrides for tests; nothing (std::nullopt) goes back to the environment or default.
  static void overrideLocale(std::optional<std::string> identifier);
  static void overrideTimeZone(std::optional<std::string> identifier);
};

// Sets the device region for a test's scope and restores the previous settings.
class ScopedDeviceRegion {
public:
  ScopedDeviceRegion(std::string localeIdentifier, std::string timeZoneIdentifier);
  ~ScopedDeviceRegion();
  ScopedDeviceRegion(const ScopedDeviceRegion&) = delete;
  ScopedDeviceRegion& operator=(const ScopedDeviceRegion&) = delete;

private:
  std::optional<std::string> previousLocale_;
  std::optional<std::string> previousTimeZone_;
};

}  // namespace platform::foundation
