#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace platform::foundation {

// The app's own description, from the build configuration.
class Bundle {
public:
  static Bundle& main();

  // "1.4.2"-style marketing version; nothing when the bundle holds none.
  std::optional<std::string> shortVersion() const;
  std::string buildVersion() const;
  std::string identifier() const;

  // Tests: replace or clear the short version; restoreForTesting() brings the
  // configured values back.
  void setShortVersionForTesting(std::optional<std::string> version);
  void restoreForTesting();

private:
  Bundle();
  mutable std::mutex mutex_;
  std::optional<std::string> shortVersion_;
  std::string buildVersion_;
  std::string identifier_;
};

}  // namespace platform::foundation
