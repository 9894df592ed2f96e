#pragma once

// Points the app's payment client at the stand-in service's payment side, and lets it go again.
#include <memory>
#include <string>

#include "config/BuildConfig.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/ServicePaymentBackend.h"

namespace yumbora::testing {

inline void usePaymentStandIn(const std::string& serviceUrl) {
  platform::services::PaymentAPIClient::setDefaultPublishableKey(std::string(config::paymentPublishableKey()));
  platform::services::PaymentAPIClient::shared().setBackend(
      std::make_shared<platform::services::ServicePaymentBackend>(serviceUrl));
}

inline void releasePaymentStandIn() { platform::services::PaymentAPIClient::shared().setBackend(nullptr); }

}  // namespace yumbora::testing
