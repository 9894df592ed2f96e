#pragma once

#include "service/Router.h"

namespace standin {

struct ServiceContext;

// POST "cards/": saves a card for the caller from a card payment method the stand-in payment service made.
// The method must be one the payment service knows and not another diner's; the first save claims it for
// the caller. Of the card only what the payment service holds is kept (brand, last four digits, expiry) with
// the holder's name: never a number or CVC, whatever the form carries.
void registerSavedCardCreationEndpoints(Router& router, ServiceContext& context);

}  // namespace standin
