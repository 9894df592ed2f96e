#pragma once

#include <string>

namespace platform::services {

// The one-time configuration of the push messaging client and the remote configuration client: each talks
// to its own service (by default both to the stand-in at the service root). A client that a test already
// configured with a scripted backend keeps it. Call on the main queue, after the service root is known.
class CloudServices {
public:
  // With the addresses `setRoots` gave, else the service root for both.
  static void configure();
  static void configure(const std::string& root) { configure(root, root); }
  static void configure(const std::string& pushRoot, const std::string& remoteConfigRoot);
  static bool isConfigured();
  // Where `configure()` sends each client; an empty address follows the service root.
  static void setRoots(std::string pushRoot, std::string remoteConfigRoot);
};

}  // namespace platform::services
