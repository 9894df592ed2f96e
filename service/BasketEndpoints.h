#pragma once

#include "service/ServiceContext.h"

namespace standin {

// The families behind the basket and checkout, each registered by registerBasketEndpoints.
void registerPaymentIntentEndpoints(Router& router, ServiceContext& context);
void registerCheckoutEndpoints(Router& router, ServiceContext& context);
void registerOrderEndpoints(Router& router, ServiceContext& context);

}  // namespace standin
