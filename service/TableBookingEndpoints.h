#pragma once

#include "service/Router.h"
#include "service/ServiceContext.h"

namespace standin {

// Booking times, booking and dine-in requests, and in test mode a restaurant's answer to a booking and the
// booking verification setting.
void registerTableBookingEndpoints(Router& router, ServiceContext& context);

}  // namespace standin
