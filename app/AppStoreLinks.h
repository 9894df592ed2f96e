#pragma once

#include <string>

#include "config/BuildConfig.h"

namespace yumbora {

// Where the app's store pages are: its product page address and its numeric store identifier.
struct AppStoreLinks {
  static std::string productPage() { return "https://apps.yumbora.test/app/yumbora/id6450000001"; }
  static long long storeIdentifier() { return 6450000001LL; }
};

}  // namespace yumbora
