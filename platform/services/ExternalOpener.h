#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform::services {

// Opens addresses that leave the app: directions on a web maps site, a "tel:" number, a shared link. The app
// configures it once (which schemes may leave and which maps site directions go to); what it opened can be
// read back. An address with another scheme, or one that is not an address at all, is refused.
class ExternalOpener {
public:
  struct Settings {
    std::set<std::string> allowedSchemes{"http", "https", "tel", "mailto"};
    // The host of the web maps site that draws directions.
    std::string mapsSite = "maps.google.com";
  };
  // Hands an allowed address to the desktop (or records it only); false when it could not be handed on.
  using Backend = std::function<bool(const std::string& address)>;

  static ExternalOpener& shared();

  void configure(Settings settings);
  Settings settings() const;
  std::string mapsSite() const;
  // Without a backend addresses are only recorded (headless runs and tests).
  void setBackend(Backend backend);

  // Whether `address` is an absolute address ("scheme:...") whose scheme may leave the app.
  bool canOpen(const std::string& address) const;
  // Opens an allowed address; false (and nothing recorded) for one that is refused.
  bool open(const std::string& address);

  // Every address opened so far, oldest first.
  std::vector<std::string> opened() const;
  void forgetOpened();

private:
  mutable std::mutex mutex_;
  Settings settings_;
  Backend backend_;
  std::vector<std::string> opened_;
};

// The desktop's own opener ("xdg-open"), started without a shell.
ExternalOpener::Backend desktopOpenerBackend();

}  // namespace platform::services
