#pragma once

#include <string>

namespace platform::net {

// The service the app talks to: the build's configured root until a run sets
// another (a command-line option, an embedded stand-in on a free port).
std::string serviceRoot();
void setServiceRoot(std::string root);

}  // namespace platform::net
