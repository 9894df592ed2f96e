#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/ServiceContext.h"

namespace standin {

struct TopUpPayment {
  double amount = 0.0;
};

// The payment of a wallet top-up: a payment intent of `customerId`'s that the payment service confirmed,
// made for the wallet rather than an order. Nothing for any other intent.
std::optional<TopUpPayment> succeededTopUp(ServiceContext& context, std::int64_t customerId,
                                           const std::string& intentId);

}  // namespace standin
