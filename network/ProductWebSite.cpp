/*
 * Holds one overriding site address behind a mutex; url() returns a copy of it, or the configured
 * address while it is empty.
 */
#include "network/ProductWebSite.h"

#include <mutex>

#include "config/BuildConfig.h"

namespace yumbora {

namespace {

std::mutex& productSiteMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& productSiteAddress() {
  static std::string address;
  return address;
}

}  // namespace

std::string ProductWebSite::url() {
  std::lock_guard lock(productSiteMutex());
  return productSiteAddress().empty() ? std::string(config::productWebSiteURL()) : productSiteAddress();
}

void ProductWebSite::setURL(std::string_view address) {
  // Trailing slashes are stripped before storing, so "/" alone becomes empty and also brings the
  // configured address back.
  std::string value(address);
  while (!value.empty() && value.back() == '/') value.pop_back();
  std::lock_guard lock(productSiteMutex());
  productSiteAddress() = std::move(value);
}

}  // namespace yumbora
