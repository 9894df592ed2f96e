#pragma once

#include <string>
#include <string_view>

namespace yumbora {

// The product's web site, whose pages open inside the app: the build's configured address until a run sets
// another (the embedded stand-in serves the site itself).
class ProductWebSite {
public:
  ProductWebSite() = delete;
  // Without a trailing "/".
  static std::string url();
  // An empty address restores the configured one.
  static void setURL(std::string_view address);
};

}  // namespace yumbora
