#pragma once

#include <string>

namespace platform::services {

// Why a request to one of the neighbouring services failed.
struct ServiceError {
  std::string localizedDescription;
};

}  // namespace platform::services
