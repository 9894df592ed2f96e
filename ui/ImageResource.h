#pragma once

#include <string>

namespace yumbora {

// A named image of the app's asset catalogue.
struct ImageResource {
  std::string name;
};

}  // namespace yumbora
