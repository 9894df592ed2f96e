/*
 * Answers with the locale and time zone to use, taking an override first, then an environment
 * variable, then a fixed default. The overrides are shared by the whole process and guarded by one
 * mutex; the getters return copies made while it is held.
 */
#include "platform/foundation/DateRegion.h"

#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform::foundation {
namespace {

struct Overrides {
  std::mutex mutex;
  std::optional<std::string> locale;
  std::optional<std::string> timeZone;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Overrides& overrides() {
  static Overrides instance;
  return instance;
}

// A variable set to an empty string counts as unset.
std::string fromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

std::string DeviceRegion::localeIdentifier() {
  std::lock_guard lock(overrides().mutex);
  if (overrides().locale) return *overrides().locale;
  return fromEnvironment("YUMBORA_LOCALE", "en_GB");
}

std::string DeviceRegion::timeZoneIdentifier() {
  std::lock_guard lock(overrides().mutex);
  if (overrides().timeZone) return *overrides().timeZone;
  return fromEnvironment("YUMBORA_TIMEZONE", "Europe/London");
}

void DeviceRegion::overrideLocale(std::optional<std::string> identifier) {
  std::lock_guard lock(overrides().mutex);
  overrides().locale = std::move(identifier);
}

void DeviceRegion::overrideTimeZone(std::optional<std::string> identifier) {
  std::lock_guard lock(overrides().mutex);
  overrides().timeZone = std::move(identifier);
}

ScopedDeviceRegion::ScopedDeviceRegion(std::string localeIdentifier, std::string timeZoneIdentifier) {
  // One lock covers both changes. Calling overrideLocale() from here would lock the same
  // non-recursive mutex twice.
  std::lock_guard lock(overrides().mutex);
  previousLocale_ = std::exchange(overrides().locale, std::move(localeIdentifier));
  previousTimeZone_ = std::exchange(overrides().timeZone, std::move(timeZoneIdentifier));
}

// Puts back what was there before, including "no override". Nested scopes must therefore end in
// reverse order.
ScopedDeviceRegion::~ScopedDeviceRegion() {
  std::lock_guard lock(overrides().mutex);
  overrides().locale = std::move(previousLocale_);
  overrides().timeZone = std::move(previousTimeZone_);
}

}  // namespace platform::foundation
