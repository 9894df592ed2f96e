/*
 * Serves the app's version and identifier from the build configuration through one shared
 * instance, with a mutex guarding the fields because tests can replace the short version.
 */
#include "platform/foundation/Bundle.h"

#include "config/BuildConfig.h"

namespace platform::foundation {

namespace {
// An empty configured version becomes nullopt, so callers have a single way to see that none is
// set.
std::optional<std::string> configuredShortVersion() {
  auto version = yumbora::config::shortVersion();
  if (version.empty()) return std::nullopt;
  return std::string(version);
}
}  // namespace

Bundle& Bundle::main() {
  // Never deleted, so it stays usable while other statics are being destroyed.
  static Bundle* bundle = new Bundle();
  return *bundle;
}

Bundle::Bundle()
    : shortVersion_(configuredShortVersion()),
      buildVersion_(yumbora::config::buildVersion()),
      identifier_(yumbora::config::bundleIdentifier()) {}

std::optional<std::string> Bundle::shortVersion() const {
  std::lock_guard lock(mutex_);
  return shortVersion_;
}

std::string Bundle::buildVersion() const {
  std::lock_guard lock(mutex_);
  return buildVersion_;
}

std::string Bundle::identifier() const {
  std::lock_guard lock(mutex_);
  return identifier_;
}

void Bundle::setShortVersionForTesting(std::optional<std::string> version) {
  std::lock_guard lock(mutex_);
  shortVersion_ = std::move(version);
}

void Bundle::restoreForTesting() {
  std::lock_guard lock(mutex_);
  // Only the short version has a setter, so only it needs restoring.
  shortVersion_ = configuredShortVersion();
}

}  // namespace platform::foundation
