#pragma once

#include <httplib.h>

#include <string>

namespace yumbora::testing::steps {

// A client for a test's own requests to the stand-in. An answer may wait on the seeding, or on a password hashed at
// full strength, in a sanitizer build on a busy machine: it gets as long as the app's automation answers do.
inline httplib::Client standInClient(const std::string& serviceUrl) {
  httplib::Client client(serviceUrl);
  client.set_connection_timeout(30, 0);
  client.set_read_timeout(120, 0);
  client.set_write_timeout(30, 0);
  return client;
}

}  // namespace yumbora::testing::steps
