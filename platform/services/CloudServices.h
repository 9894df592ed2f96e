#pragma once

#include <string>

namespace platform::services {

// The one-time configuration of the push messaging client and the remote configuration client: both talk
// to the stand-in service at `root` (the service root by default). A client that a test already
// configured with a scripted backend keeps it. Call on the main queue, after the service root is known.
class CloudServices {
public:
  static void configure();
  static void configure(const std::string& root);
  static bool isConfigured();
};

}  // namespace platform::services
