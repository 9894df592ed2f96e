/*
 * Registers the payment intent, checkout and order routes in a single call.
 */
#include "service/BasketEndpoints.h"

namespace standin {

void registerBasketEndpoints(Router& router, ServiceContext& context) {
  registerPaymentIntentEndpoints(router, context);
  registerCheckoutEndpoints(router, context);
  registerOrderEndpoints(router, context);
}

}  // namespace standin
